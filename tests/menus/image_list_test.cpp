// SetImageList: the host's image-list control, a Long handle, and everything else.
#include "runtime/automation.h"
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using ImageLists = Menus;

// A stand-in for the host's image-list control: each member can be made to fail.
class FakeImageList : public AutomationObject {
public:
    std::u16string type = u"ImageList";
    bool listImagesFails = false, drawFails = false, sizeFails = false;
    std::int32_t handle = 0;
    std::int16_t width = 20, height = 18;
    int draws = 0;

    std::u16string typeName() const override { return type; }
    Variant invoke(const std::u16string& member, InvokeKind, std::vector<Variant>& args) override {
        if (member == u"ListImages") {
            if (listImagesFails || args.size() != 1 || args[0].toLong() != 1) raiseInvalidCall();
            return Variant::object(std::make_shared<Image>(*this));
        }
        if (member == u"hImagelist") return Variant::long_(handle);
        if (member == u"ImageWidth" || member == u"ImageHeight") {
            if (sizeFails) raiseRuntimeError(err::NotSupported);
            return Variant::integer(member == u"ImageWidth" ? width : height);
        }
        raiseNotSupported();
    }

private:
    class Image : public AutomationObject {
    public:
        explicit Image(FakeImageList& owner) : owner_(owner) {}
        std::u16string typeName() const override { return u"ListImage"; }
        Variant invoke(const std::u16string& member, InvokeKind, std::vector<Variant>& args) override {
            if (member != u"Draw" || owner_.drawFails) raiseInvalidCall();
            // hDC 0 at (0, 0), style 1.
            if (args.size() != 4 || args[0].toLong() != 0 || args[3].toLong() != 1) raiseInvalidCall();
            ++owner_.draws;
            return Variant();
        }

    private:
        FakeImageList& owner_;
    };
};

class WithImageList : public ImageLists {
protected:
    void SetUp() override {
        ImageLists::SetUp();
        c = &newControl();
        iml = imageList(16, 15, {rgb(255, 0, 0), rgb(0, 0, 255)});
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        ASSERT_EQ(c->m_hIML, iml);
        ASSERT_EQ(c->m_ImageWidth, 16);
        ASSERT_EQ(c->m_ImageHeight, 15);
    }
    Velmora30* c = nullptr;
    Handle iml = 0;
};

TEST_F(WithImageList, NeitherObjectNorLongRaisesTheImageListErrorAndClearsTheList) {
    const std::u16string source = u"HalvardMenuBar." + desk.ModuleBaseName();
    const Variant cases[] = {Variant::integer(5), Variant::integer(0), Variant::string(u"12345"), Variant(),
                             Variant::single(3.f), Variant::double_(7), Variant::boolean(true), Variant::null()};
    for (const Variant& v : cases) {
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        try {
            c->SetImageList(v);
            ADD_FAILURE() << "no error for type " << static_cast<int>(v.type());
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number, static_cast<std::int32_t>(0x80040419u));
            EXPECT_EQ(e.source, source);
            EXPECT_EQ(e.description, u"ImageList property expects Orrery object or Long hImageList handle.");
        }
        EXPECT_EQ(c->m_hIML, 0);
        EXPECT_FALSE(c->m_ptrVb6ImageList);
        EXPECT_EQ(c->m_ImageWidth, 16);  // the sizes are not touched
    }
}

TEST_F(WithImageList, LongZeroClearsTheListAndKeepsTheSizes) {
    c->SetImageList(Variant::long_(0));
    EXPECT_EQ(c->m_hIML, 0);
    EXPECT_EQ(c->m_ImageWidth, 16);
    EXPECT_EQ(c->m_ImageHeight, 15);
}

TEST_F(WithImageList, ALongHandleTakesItsSizesFromImageZero) {
    const Handle other = imageList(24, 22, {rgb(1, 2, 3)});
    c->SetImageList(Variant::long_(static_cast<std::int32_t>(other)));
    EXPECT_EQ(c->m_hIML, other);
    EXPECT_FALSE(c->m_ptrVb6ImageList);
    EXPECT_EQ(c->m_ImageWidth, 24);
    EXPECT_EQ(c->m_ImageHeight, 22);
}

TEST_F(WithImageList, TheHostsImageListControlIsKeptWithItsOwnSizes) {
    auto obj = std::make_shared<FakeImageList>();
    obj->handle = static_cast<std::int32_t>(imageList(32, 32, {rgb(1, 2, 3)}));
    c->SetImageList(Variant::object(obj));
    EXPECT_EQ(c->m_hIML, obj->handle);
    EXPECT_EQ(c->m_ptrVb6ImageList, obj);
    EXPECT_EQ(obj->draws, 1);
    EXPECT_EQ(c->m_ImageWidth, 20);  // ImageWidth, not the list's 32
    EXPECT_EQ(c->m_ImageHeight, 18);
}

TEST_F(WithImageList, AnObjectOfAnotherTypeGivesOnlyItsHandle) {
    auto obj = std::make_shared<FakeImageList>();
    obj->type = u"imagelist";  // type names compare exactly
    obj->handle = static_cast<std::int32_t>(imageList(12, 10, {rgb(1, 2, 3)}));
    c->SetImageList(Variant::object(obj));
    EXPECT_EQ(c->m_hIML, obj->handle);
    EXPECT_FALSE(c->m_ptrVb6ImageList);
    EXPECT_EQ(c->m_ImageWidth, 12);
    EXPECT_EQ(c->m_ImageHeight, 10);
}

TEST_F(WithImageList, AnObjectThatFailsItsProbeLeavesNoImageListAndRaisesNothing) {
    struct Case {
        const char* name;
        bool listImagesFails, drawFails;
    } cases[] = {{"ListImages fails", true, false}, {"Draw fails", false, true}};
    for (const Case& k : cases) {
        auto obj = std::make_shared<FakeImageList>();
        obj->listImagesFails = k.listImagesFails;
        obj->drawFails = k.drawFails;
        obj->handle = static_cast<std::int32_t>(iml);  // readable, and still not taken
        c->SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
        EXPECT_NO_THROW(c->SetImageList(Variant::object(obj))) << k.name;
        EXPECT_EQ(c->m_hIML, 0) << k.name;
        EXPECT_FALSE(c->m_ptrVb6ImageList) << k.name;
        EXPECT_EQ(c->m_ImageWidth, 16) << k.name;
    }
    // Nothing, and an object that is no image list at all, do the same.
    for (const Variant& v : {Variant::object(nullptr), Variant::font(std::make_shared<Font>())}) {
        EXPECT_NO_THROW(c->SetImageList(v));
        EXPECT_EQ(c->m_hIML, 0);
    }
}

TEST_F(WithImageList, AFailureReadingTheObjectsSizesReachesTheCaller) {
    auto obj = std::make_shared<FakeImageList>();
    obj->handle = static_cast<std::int32_t>(iml);
    obj->sizeFails = true;
    try {
        c->SetImageList(Variant::object(obj));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number, err::NotSupported);
    }
    EXPECT_EQ(c->m_hIML, obj->handle);
}

TEST_F(WithImageList, IconsOfTheListAreDrawnInTheLevel) {
    // Image 0 (icon 1) is a red 16 x 15 square.
    auto items = c->Menus()->Add(u"M")->MenuItems();
    items->Add(tsMenuCaption, u"Red", VFalse, VTrue, 1);
    const Handle h = popUp(*c, u"M");
    ASSERT_NE(h, 0);
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (desk.windowPixel(h, x, y) == rgb(255, 0, 0)) ++red;
    EXPECT_EQ(red, 16 * 15);
}

// An image too wide for a level's icon column (its width plus the margin overflows an Integer)
// makes building the level fail after its window was made: nothing shows, no level stays loaded,
// listed or hooked, and the host receives every key.
TEST_F(WithImageList, ALevelThatCannotBeBuiltTakesNoKeyAndHoldsNothing) {
    auto obj = std::make_shared<FakeImageList>();
    obj->handle = static_cast<std::int32_t>(imageList(4, 4, {rgb(1, 2, 3)}));
    obj->width = 32767;
    c->SetImageList(Variant::object(obj));
    ASSERT_EQ(c->m_ImageWidth, 32767);
    c->Menus()->Add(u"M")->MenuItems()->Add(tsMenuCaption, u"One");
    const std::int32_t clients = hookClientCount();
    const std::size_t timers = desk.liveTimerCount();

    c->PopUpMenu(u"M", 1500, 1500);
    DoEvents();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_TRUE(c->m_OpenMenus.empty());
    EXPECT_EQ(hookClientCount(), clients);
    EXPECT_EQ(desk.liveTimerCount(), timers);
    for (int k : {vk::VK_DOWN, vk::VK_UP, vk::VK_ESCAPE}) input->TapKey(k);
    EXPECT_EQ(hostKeys, (std::vector<int>{vk::VK_DOWN, vk::VK_UP, vk::VK_ESCAPE}));
}

}  // namespace
}  // namespace vm::test
