// What only the offscreen desktop can show: desktops replaced under the runtime, and key states
// of mouse messages delivered exactly as injected.
#include "tests/runtime/recording_form.h"

namespace vm {
namespace {

using test::MouseTest;

TEST_F(MouseTest, RightAndMiddleButtonsAndTheShiftKeys) {
    input->MoveMouse(120, 110);
    input->KeyDown(vk::VK_SHIFT);
    input->KeyDown(vk::VK_CONTROL);
    input->PressButton(vk::VK_RBUTTON);
    input->ReleaseButton(vk::VK_RBUTTON);
    input->KeyUp(vk::VK_CONTROL);
    input->KeyUp(vk::VK_SHIFT);
    input->KeyDown(vk::VK_MENU);
    input->PressButton(vk::VK_MBUTTON);
    input->ReleaseButton(vk::VK_MBUTTON);
    input->KeyUp(vk::VK_MENU);
    EXPECT_EQ(form->log, (std::vector<std::string>{"move b0 s0 20,10", "down b2 s3 20,10", "up b2 s3 20,10", "click",
                                                   "down b4 s4 20,10", "up b4 s4 20,10", "click"}));
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST(FormDesktops, FormsOfAReplacedDesktopAreLeftOut) {
    auto first = createBackend();
    setPlatform(first.get());
    auto stale = loadForm<Form>();
    stale->Tag = u"stale";
    const Handle staleHandle = stale->hWnd();
    setPlatform(nullptr);
    first.reset();

    auto second = createBackend();
    setPlatform(second.get());
    auto fresh = loadForm<Form>();
    fresh->Tag = u"fresh";
    ASSERT_EQ(fresh->hWnd(), staleHandle);  // the case this guards against
    auto forms = loadedForms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->Tag, u"fresh");
    EXPECT_FALSE(stale->isLoaded());
    EXPECT_EQ(findLoadedForm(fresh->hWnd()), fresh);
    fresh->Unload();
    setPlatform(nullptr);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

struct CountingClient : ISubclass {
    int calls = 0;
    std::int32_t WindowProc(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
        ++calls;
        return 0;
    }
};

// A desktop replaced under the server (a test that forgot to reset it): the new desktop hands out
// the same window handles, and the old attachments must not be taken for the new windows'.
TEST(SubclassServerDesktops, AttachmentsOfAReplacedDesktopDoNotLeakIntoTheNext) {
    constexpr std::uint32_t kPing = msg::WM_USER + 1;
    CountingClient old, fresh;
    auto make = [](Platform& p) {
        WindowDesc d;
        d.rect = Rect{0, 0, 10, 10};
        return p.CreateWindowV(d);
    };
    auto first = createBackend();
    setPlatform(first.get());
    Handle h1 = make(*first);
    subclassServer().AttachMessage(&old, static_cast<std::int32_t>(h1), kPing);
    setPlatform(nullptr);
    first.reset();

    auto second = createBackend();
    setPlatform(second.get());
    Handle h2 = make(*second);
    ASSERT_EQ(h1, h2);  // the case this guards against
    subclassServer().AttachMessage(&fresh, static_cast<std::int32_t>(h2), kPing);
    second->SendMessage(h2, kPing, 1, 0);
    EXPECT_EQ(old.calls, 0);
    EXPECT_EQ(fresh.calls, 1);
    EXPECT_EQ(subclassServer().windowCount(), 1u);
    subclassServer().reset();
    setPlatform(nullptr);
}

}  // namespace
}  // namespace vm
