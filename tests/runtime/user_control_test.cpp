// The user-control host: its window, size, Enabled, the site's answers and the host form object.
#include "runtime/user_control.h"
#include "tests/runtime/desktop_fixture.h"

namespace vm {
namespace {

using test::Desktop;
using test::errorOf;

// A child of the container's window; visible unless the control is invisible at run time and the
// container is in user mode, which the host tells also while its window is not yet on a form.
TEST_F(Desktop, TheControlWindowIsAChildOfTheContainerWindow) {
    WindowDesc host;
    host.captioned = true;
    host.visible = true;
    host.toolWindow = false;
    host.rect = Rect{50, 50, 450, 350};
    Handle hostWnd = p().CreateWindowV(host);
    struct Case {
        bool invisibleAtRunTime, userMode, visible;
    } cases[] = {
        {false, true, true},
        {false, false, true},
        {true, true, false},
        {true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "invisible at run time " << k.invisibleAtRunTime << ", user mode "
                                          << k.userMode);
        auto site = std::make_shared<SimpleContainerSite>();
        site->containerWindow = hostWnd;
        site->userMode = k.userMode;
        UserControlHost ctl(site, k.invisibleAtRunTime);
        ASSERT_TRUE(p().IsWindow(ctl.hWnd()));
        EXPECT_EQ(p().GetParent(ctl.hWnd()), hostWnd);
        EXPECT_EQ(p().GetAncestorRoot(ctl.hWnd()), hostWnd);
        EXPECT_EQ(p().IsWindowVisible(ctl.hWnd()), k.visible);
        EXPECT_EQ(ctl.visibleOnForm(), k.visible);
        EXPECT_EQ(ctl.Width(), 510);
        EXPECT_EQ(ctl.Height(), 495);

        // Made before its container has a window, the host keeps a hidden popup but knows whether
        // it shows once a container puts it on its form.
        site->containerWindow = 0;
        UserControlHost early(site, k.invisibleAtRunTime);
        EXPECT_FALSE(p().IsWindowVisible(early.hWnd()));
        EXPECT_EQ(early.visibleOnForm(), k.visible);
    }
}

TEST_F(Desktop, WithoutAContainerWindowTheControlGetsAHiddenPopup) {
    UserControlHost ctl;
    Handle h = ctl.hWnd();
    ASSERT_TRUE(p().IsWindow(h));
    EXPECT_EQ(p().GetParent(h), 0);
    EXPECT_FALSE(p().IsWindowVisible(h));
    EXPECT_TRUE(ctl.UserMode());  // a site without opinions means user mode
    EXPECT_EQ(ctl.Parent(), nullptr);
    // SetSize takes twips and resizes the real window in pixels: 900 / 15 = 60 and 300 / 15 = 20.
    ctl.SetSize(900, 300);
    Rect r;
    p().GetWindowRect(h, r);
    EXPECT_EQ(r.width(), 60);
    EXPECT_EQ(r.height(), 20);
    EXPECT_EQ(ctl.Width(), 900);
    // Changing one dimension must leave the other as it was, so the width stays 900.
    ctl.SetHeight(495);
    EXPECT_EQ(ctl.Height(), 495);
    EXPECT_EQ(ctl.Width(), 900);
}

// The handle is copied out of the inner block because the host is gone when the last check asks
// whether its window still exists.
TEST_F(Desktop, EnabledDrivesTheWindowAndTheHostDestroysItsWindow) {
    Handle h;
    {
        UserControlHost ctl;
        h = ctl.hWnd();
        ctl.SetEnabled(false);
        EXPECT_FALSE(ctl.Enabled());
        EXPECT_FALSE(p().IsWindowEnabled(h));
        ctl.SetEnabled(true);
        EXPECT_TRUE(p().IsWindowEnabled(h));
    }
    EXPECT_FALSE(p().IsWindow(h));
}

TEST_F(Desktop, TheControlWindowsMessagesReachTheHook) {
    UserControlHost ctl;
    int seen = 0;
    // Returning true claims the message and makes r the result of SendMessage. Other messages
    // return false and leave seen alone, so the count stays exact even if the window receives more
    // than the test sends.
    ctl.OnMessage = [&](std::uint32_t m, std::uintptr_t, std::intptr_t, std::intptr_t& r) {
        if (m != msg::WM_USER) return false;
        ++seen;
        r = 42;
        return true;
    };
    EXPECT_EQ(p().SendMessage(ctl.hWnd(), msg::WM_USER, 0, 0), 42);
    EXPECT_EQ(seen, 1);
}

// The host form matches member names without regard to case and answers hWnd both as a property
// read and as a method call. Unknown names and writes both end in error 438.
TEST_F(Desktop, SiteAnswersPassThrough) {
    auto site = std::make_shared<SimpleContainerSite>();
    site->userMode = false;
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 8);
    auto form = std::make_shared<HostForm>(0x1234, true);
    site->parent = form;
    UserControlHost ctl(site);
    EXPECT_FALSE(ctl.UserMode());
    EXPECT_EQ(ctl.AmbientFont(), site->ambientFont);
    ctl.PropertyChanged(u"Theme");
    EXPECT_EQ(site->changed, (std::vector<std::u16string>{u"Theme"}));
    auto parent = ctl.Parent();
    ASSERT_TRUE(parent);
    std::vector<Variant> none;
    EXPECT_EQ(parent->invoke(u"hWnd", InvokeKind::PropertyGet, none), Variant::long_(0x1234));
    EXPECT_EQ(parent->invoke(u"MDICHILD", InvokeKind::PropertyGet, none), Variant::boolean(true));
    EXPECT_EQ(parent->invoke(u"hwnd", InvokeKind::Method, none), Variant::long_(0x1234));
    EXPECT_EQ(errorOf([&] { parent->invoke(u"Caption", InvokeKind::PropertyGet, none); }), 438);
    std::vector<Variant> one{Variant::long_(1)};
    EXPECT_EQ(errorOf([&] { parent->invoke(u"hWnd", InvokeKind::PropertyPut, one); }), 438);
    EXPECT_EQ(parent->typeName(), u"Form");
}

}  // namespace
}  // namespace vm
