// The offscreen desktop's own behaviour and test API (native only): exact virtual time, message
// priorities, compositing, activation rules, key routing, configuration and screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm {
namespace {

// Checks an in-memory desktop by driving it directly and comparing exact ticks, pixels, handles
// and message orders. The fixture joins a platform with an input driver, and windows built by its
// helper append each message they get to a shared log, stamped with the tick at which it was
// handled. Tests act through the platform or the driver, then filter that log by window and
// message or read pixels back. Time moves through explicit advances or bounded waits, so due times
// can be compared to the millisecond. Many tests clear the log just before the step under test,
// because creating and showing windows also logs messages.
struct Rec {
    Handle h;
    std::uint32_t m;
    std::uintptr_t w;
    std::intptr_t l;
    std::uint32_t tick;
};

// The test framework builds a new Desk for each test, so clock, windows, settings and log don't
// carry over.
class Desk : public ::testing::Test {
protected:
    OffscreenPlatform p;
    // Declared after p, because p must be constructed before the driver receives it.
    OffscreenDriver d{p};
    std::vector<Rec> log;

    // Windows start hidden unless visible is set, and owner goes into the parent field. The
    // procedure records each message and answers 0, so tests that need another answer build their
    // own WindowDesc.
    Handle make(Rect r, bool topmost = false, bool captioned = false, Handle owner = 0, bool visible = false) {
        WindowDesc wd;
        wd.rect = r;
        wd.topmost = topmost;
        wd.captioned = captioned;
        wd.parent = owner;
        wd.visible = visible;
        wd.proc = [this](Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
            log.push_back({h, m, w, l, p.GetTickCount()});
            return 0;
        };
        return p.CreateWindowV(wd);
    }
    // Draws straight into the client area without waiting for WM_PAINT, which the recording
    // procedure ignores.
    void paintSolid(Handle h, Color c) {
        Rect cr;
        p.GetClientRect(h, cr);
        Handle dc = p.GetDC(h);
        p.FillSolidRect(dc, cr, c);
        p.ReleaseDC(h, dc);
    }
    // Returns copies in order of arrival, so a result stays valid when the log is cleared or
    // grows.
    std::vector<Rec> of(Handle h, std::uint32_t m) {
        std::vector<Rec> out;
        for (auto& r : log)
            if (r.h == h && r.m == m) out.push_back(r);
        return out;
    }
};

TEST_F(Desk, TimersFireExactlyOnTheirDueTimes) {
    Handle w = make({0, 0, 10, 10});
    const std::uint32_t t0 = p.GetTickCount();
    EXPECT_EQ(t0, OffscreenPlatform::kStartTick);
    p.SetTimer(w, 1, 50);
    p.SetTimer(w, 2, 3);  // raised to the 10 ms minimum
    // Stops 1 ms short of timer 1's third firing, which leaves just 50 and 100 for it.
    p.advanceTime(149);
    auto a = of(w, msg::WM_TIMER);
    std::vector<std::uint32_t> ones, twos;
    // The wParam holds the timer id and sorts the firings; subtracting t0 turns ticks into time
    // since the start.
    for (auto& r : a) (r.w == 1 ? ones : twos).push_back(r.tick - t0);
    EXPECT_EQ(ones, (std::vector<std::uint32_t>{50, 100}));
    // At the 10 ms minimum, timer 2 fires at 10, 20 and so on up to 140: 14 times within 149 ms.
    ASSERT_EQ(twos.size(), 14u);
    EXPECT_EQ(twos.front(), 10u);
    EXPECT_EQ(twos.back(), 140u);
    p.advanceTime(1);
    EXPECT_EQ(of(w, msg::WM_TIMER).back().tick - t0, 150u);
    // Setting a running timer again restarts its count.
    log.clear();
    p.KillTimer(w, 2);
    p.advanceTime(30);  // now 180: timer 1 would fire at 200
    p.SetTimer(w, 1, 50);
    p.advanceTime(60);
    auto b = of(w, msg::WM_TIMER);
    ASSERT_EQ(b.size(), 1u);
    // Restarted at 180, timer 1 is next due at 180 + 50 = 230, not at its old 200. The following
    // firing, at 280, lies beyond the end at 240.
    EXPECT_EQ(b[0].tick - t0, 230u);
    // now() counts from zero, unlike GetTickCount, which starts at kStartTick: 149 + 1 + 30 + 60 =
    // 240.
    EXPECT_EQ(p.now(), 240u);
}

TEST_F(Desk, PumpUntilAdvancesTheClockUpToItsBound) {
    // The condition never holds, so the pump uses up its whole bound and reports false.
    EXPECT_FALSE(p.PumpUntil([] { return false; }, 250));
    EXPECT_EQ(p.now(), 250u);
    Handle w = make({0, 0, 10, 10});
    p.SetTimer(w, 9, 40);
    EXPECT_TRUE(d.WaitFor([&] { return !of(w, msg::WM_TIMER).empty(); }, 1000));
    EXPECT_EQ(p.now(), 290u);  // stopped at the first firing
}

TEST_F(Desk, PendingWorkIsDispatchedPostedThenPaintThenTimer) {
    Handle w = make({0, 0, 10, 10});
    p.ShowWindow(w, sw::SW_SHOWNA);
    p.SetTimer(w, 1, 10);
    // Brings the 10 ms timer to 1 ms before it is due, so that the next step sets it off.
    p.advanceTime(9);
    log.clear();
    p.PostMessage(w, msg::WM_USER, 0, 0);
    p.InvalidateRect(w);
    // In this one step the timer falls due while a posted message and a paint request are waiting.
    // The timer was set up first yet comes last, so the kind of work decides and not the age of
    // the request.
    p.advanceTime(1);
    std::vector<std::uint32_t> order;
    for (auto& r : log) order.push_back(r.m);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{msg::WM_USER, msg::WM_PAINT, msg::WM_TIMER}));
}

TEST_F(Desk, ScreenComposesWindowsInZOrderOverTheDesktop) {
    p.setDesktopColor(rgb(1, 1, 1));
    Handle low = make({10, 10, 60, 60}), high = make({40, 40, 90, 90}), top = make({0, 0, 20, 20}, true);
    // Shown without activation, so that the order of creation alone decides which normal window is
    // on top.
    for (Handle h : {low, high, top}) p.ShowWindow(h, sw::SW_SHOWNA);
    paintSolid(low, rgb(255, 0, 0));
    paintSolid(high, rgb(0, 255, 0));
    paintSolid(top, rgb(0, 0, 255));
    EXPECT_EQ(p.screenPixel(100, 100), rgb(1, 1, 1));
    // Only low covers (20, 30): top ends at 20 and high begins at 40.
    EXPECT_EQ(p.screenPixel(20, 30), rgb(255, 0, 0));
    EXPECT_EQ(p.screenPixel(50, 50), rgb(0, 255, 0));  // created later: above
    EXPECT_EQ(p.screenPixel(15, 15), rgb(0, 0, 255));  // topmost band
    // Activating the low window raises it within the normal band, never above the topmost one.
    p.SetActiveWindow(low);
    EXPECT_EQ(p.screenPixel(50, 50), rgb(255, 0, 0));
    EXPECT_EQ(p.screenPixel(15, 15), rgb(0, 0, 255));
    auto list = p.listWindows();
    ASSERT_EQ(list.size(), 3u);
    // The list runs from front to back, with the topmost window first.
    EXPECT_EQ(list[0].handle, top);
    EXPECT_TRUE(list[0].topmost);
    EXPECT_EQ(list[1].handle, low);
    EXPECT_EQ(list[2].handle, high);
    // Hiding uncovers what is below; the hidden window keeps its pixels.
    p.ShowWindow(low, sw::SW_HIDE);
    EXPECT_EQ(p.screenPixel(50, 50), rgb(0, 255, 0));
    // Each window has its own pixels, apart from the composed screen, so a hidden one can still be
    // read.
    EXPECT_EQ(p.windowPixel(low, 5, 5), rgb(255, 0, 0));
    EXPECT_EQ(p.screenPixel(-1, 0), CLR_INVALID);
}

TEST_F(Desk, ChildWindowsAreClippedToTheirParent) {
    p.setDesktopColor(rgb(1, 1, 1));
    Handle parent = make({100, 100, 150, 150});
    WindowDesc cd;
    cd.kind = WindowDesc::Kind::Child;
    cd.parent = parent;
    cd.visible = true;
    // Child rectangles count from the parent's client area, so this one spans 140 to 180 on the
    // screen. The parent ends at 150, which leaves (145, 145) to the child and (155, 155) to the
    // desktop.
    cd.rect = {40, 40, 80, 80};  // sticks out of the parent
    Handle child = p.CreateWindowV(cd);
    p.ShowWindow(parent, sw::SW_SHOWNA);
    paintSolid(parent, rgb(9, 9, 9));
    paintSolid(child, rgb(200, 200, 0));
    EXPECT_EQ(p.screenPixel(145, 145), rgb(200, 200, 0));
    EXPECT_EQ(p.screenPixel(155, 155), rgb(1, 1, 1));
    EXPECT_EQ(p.screenPixel(120, 120), rgb(9, 9, 9));
    EXPECT_EQ(p.WindowFromPoint({145, 145}), child);
    p.EnableWindow(child, false);
    EXPECT_EQ(p.WindowFromPoint({145, 145}), parent);  // disabled children let the pointer through
}

TEST_F(Desk, ScreenDcWritesLandOnTheVisibleWindow) {
    Handle w = make({10, 10, 30, 30});
    p.ShowWindow(w, sw::SW_SHOWNA);
    Handle s = p.GetDC(0);
    // Screen point (12, 13) less the window origin (10, 10) is window pixel (2, 3), where the
    // write must arrive.
    p.SetPixelV(s, 12, 13, rgb(7, 8, 9));
    // No window covers this point, so the write goes to the desktop itself and can be read back
    // from there.
    p.SetPixelV(s, 300, 300, rgb(7, 8, 9));
    EXPECT_EQ(p.windowPixel(w, 2, 3), rgb(7, 8, 9));
    EXPECT_EQ(p.GetPixel(s, 300, 300), rgb(7, 8, 9));
    p.ReleaseDC(0, s);
}

TEST_F(Desk, CaptionedWindowsHaveAFrameAroundTheirClientArea) {
    Handle w = make({100, 100, 300, 250}, false, true);
    Rect c;
    p.GetClientRect(w, c);
    // The border is taken off on both sides, the caption only from the height.
    EXPECT_EQ(c, (Rect{0, 0, 200 - 2 * OffscreenPlatform::kFrameBorder,
                       150 - 2 * OffscreenPlatform::kFrameBorder - OffscreenPlatform::kCaptionHeight}));
    Point o{0, 0};
    p.ClientToScreen(w, o);
    // The client area begins 4 in from the left, the border, and 24 down, the border plus the
    // caption.
    EXPECT_EQ(o, (Point{104, 124}));
    EXPECT_EQ(p.GetParent(w), 0);
}

TEST_F(Desk, CaptureRoutesEverythingToTheCapturingWindow) {
    Handle a = make({0, 0, 50, 50}), b = make({100, 100, 150, 150});
    p.ShowWindow(a, sw::SW_SHOWNA);
    p.ShowWindow(b, sw::SW_SHOWNA);
    EXPECT_EQ(p.SetCapture(a), 0);
    // SetCapture returns the previous holder, which also gets WM_CAPTURECHANGED with the new
    // holder in lParam.
    EXPECT_EQ(p.SetCapture(b), a);
    ASSERT_EQ(of(a, msg::WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(of(a, msg::WM_CAPTURECHANGED)[0].l, b);
    log.clear();
    // The pointer is over a, but b holds the capture and must get the move and the button.
    d.MoveMouse(10, 10);
    d.PressButton(vk::VK_RBUTTON);
    ASSERT_EQ(of(b, msg::WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(of(a, msg::WM_MOUSEMOVE).size(), 0u);
    auto down = of(b, msg::WM_RBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    // Coordinates are relative to the capturing window: 10 - 100 = -90. Without the signed 16-bit
    // cast this would read as 65446.
    EXPECT_EQ(static_cast<std::int16_t>(down[0].l & 0xFFFF), -90);
    EXPECT_EQ(down[0].w, mk::MK_RBUTTON);
    p.DestroyWindow(b);
    EXPECT_EQ(p.GetCapture(), 0);
    // With b gone the capture is free, so the release goes to a, the window under the pointer,
    // although b got the press.
    d.ReleaseButton(vk::VK_RBUTTON);
    EXPECT_EQ(of(a, msg::WM_RBUTTONUP).size(), 1u);
}

TEST_F(Desk, HidingTheActiveWindowActivatesItsOwner) {
    // Created visible, the host becomes active at once, which the next check relies on.
    Handle host = make({0, 0, 300, 300}, false, true, 0, true);
    ASSERT_EQ(p.GetActiveWindow(), host);
    Handle pop = make({10, 10, 50, 50}, true, false, host);
    p.ShowWindow(pop, sw::SW_SHOW);  // activating show
    EXPECT_EQ(p.GetActiveWindow(), pop);
    EXPECT_EQ(p.GetFocus(), pop);
    log.clear();
    p.ShowWindow(pop, sw::SW_HIDE);
    EXPECT_EQ(p.GetActiveWindow(), host);
    EXPECT_EQ(p.GetFocus(), host);
    ASSERT_EQ(of(host, msg::WM_ACTIVATE).size(), 1u);
    // The lParam of WM_ACTIVATE names the window on the other side of the change, here the popup
    // that lost activation.
    EXPECT_EQ(of(host, msg::WM_ACTIVATE)[0].l, pop);
    // The last window going away deactivates the application.
    log.clear();
    p.DestroyWindow(host);
    EXPECT_EQ(p.GetActiveWindow(), 0);
    EXPECT_EQ(p.GetFocus(), 0);
}

TEST_F(Desk, ActivateAppGoesToEveryTopLevelWindowWhenTheApplicationActivates) {
    Handle a = make({0, 0, 50, 50}), b = make({60, 0, 110, 50});
    // SW_SHOWNA leaves the application inactive, so the first SetActiveWindow is what activates
    // it.
    p.ShowWindow(a, sw::SW_SHOWNA);
    p.ShowWindow(b, sw::SW_SHOWNA);
    p.SetActiveWindow(a);
    ASSERT_EQ(of(a, msg::WM_ACTIVATEAPP).size(), 1u);
    ASSERT_EQ(of(b, msg::WM_ACTIVATEAPP).size(), 1u);
    // b hears of it although a was activated; a wParam of 1 means activation, and 0 at the end
    // means deactivation.
    EXPECT_EQ(of(b, msg::WM_ACTIVATEAPP)[0].w, 1u);
    p.SetActiveWindow(b);  // within the application: no more WM_ACTIVATEAPP
    EXPECT_EQ(of(a, msg::WM_ACTIVATEAPP).size(), 1u);
    p.SetActiveWindow(0);
    ASSERT_EQ(of(a, msg::WM_ACTIVATEAPP).size(), 2u);
    EXPECT_EQ(of(a, msg::WM_ACTIVATEAPP)[1].w, 0u);
}

TEST_F(Desk, MouseActivateAnswersDecideActivationAndEating) {
    // The answer to WM_MOUSEACTIVATE decides two things separately: whether the window becomes
    // active and whether the click still arrives. 0 counts like 1; 2 activates but eats the click,
    // 3 only passes the click on, and 4 does neither.
    struct Case { std::intptr_t answer; bool activates; bool buttonArrives; };
    for (const Case& k : {Case{0, true, true}, Case{1, true, true}, Case{2, true, false}, Case{3, false, true}, Case{4, false, false}}) {
        SCOPED_TRACE(k.answer);
        // A separate desktop for each case keeps the activation left by one answer from deciding
        // the next.
        OffscreenPlatform q;
        OffscreenDriver qd(q);
        int downs = 0;
        WindowDesc wd;
        wd.rect = {0, 0, 50, 50};
        wd.proc = [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
            if (m == msg::WM_LBUTTONDOWN) ++downs;
            return m == msg::WM_MOUSEACTIVATE ? k.answer : 0;
        };
        Handle w = q.CreateWindowV(wd);
        q.ShowWindow(w, sw::SW_SHOWNA);
        qd.MoveMouse(5, 5);
        qd.PressButton(vk::VK_LBUTTON);
        EXPECT_EQ(q.GetActiveWindow() == w, k.activates);
        EXPECT_EQ(downs, k.buttonArrives ? 1 : 0);
    }
}

TEST_F(Desk, KeysRouteAsSystemKeysWhileAltIsDownAndMakeCharacters) {
    Handle host = make({0, 0, 300, 300}, false, true, 0, true);
    log.clear();
    d.KeyDown(vk::VK_SHIFT);
    d.TapKey('K');
    d.KeyUp(vk::VK_SHIFT);
    auto chars = of(host, msg::WM_CHAR);
    // Only the press of K makes a character, in upper case because Shift is held; Shift itself
    // makes none.
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].w, static_cast<std::uintptr_t>('K'));
    log.clear();
    d.KeyDown(vk::VK_MENU);
    d.TapKey('X');
    d.KeyUp(vk::VK_MENU);
    auto sys = of(host, msg::WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 2u);  // Alt and X
    EXPECT_EQ(sys[1].w, static_cast<std::uintptr_t>('X'));
    EXPECT_EQ((static_cast<std::uint32_t>(sys[1].l) >> 29) & 1, 1u);
    ASSERT_EQ(of(host, msg::WM_SYSKEYUP).size(), 2u);
    // The releases come as X, then Alt. Alt's own release still counts as a system key.
    EXPECT_EQ(of(host, msg::WM_SYSKEYUP)[1].w, static_cast<std::uintptr_t>(vk::VK_MENU));
    EXPECT_TRUE(of(host, msg::WM_CHAR).empty());
    // Auto-repeat: a second press without release has the previous-state bit.
    log.clear();
    d.KeyDown(vk::VK_DOWN);
    d.KeyDown(vk::VK_DOWN);
    auto downs = of(host, msg::WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ((static_cast<std::uint32_t>(downs[0].l) >> 30) & 1, 0u);
    EXPECT_EQ((static_cast<std::uint32_t>(downs[1].l) >> 30) & 1, 1u);
    EXPECT_EQ((static_cast<std::uint32_t>(downs[0].l) >> 24) & 1, 1u);  // an extended key
    d.KeyUp(vk::VK_DOWN);
}

TEST_F(Desk, HooksRemovedWhileTheChainRunsAreSkippedSafely) {
    Handle host = make({0, 0, 300, 300}, false, true, 0, true);
    Handle h1 = 0, h2 = 0;
    int calls1 = 0;
    h1 = p.SetWindowsHookEx(WH_KEYBOARD, [&](int c, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        ++calls1;
        return p.CallNextHookEx(h1, c, w, l);
    }, p.GetCurrentThreadId());
    // Installed last, so it runs first. It removes both hooks, itself included, while still
    // running, then passes the key on through its own dead handle. The older hook must be skipped
    // and the window must still get the key.
    h2 = p.SetWindowsHookEx(WH_KEYBOARD, [&](int c, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        p.UnhookWindowsHookEx(h2);
        p.UnhookWindowsHookEx(h1);
        return p.CallNextHookEx(h2, c, w, l);
    }, p.GetCurrentThreadId());
    d.KeyDown('Q');
    EXPECT_EQ(calls1, 0);
    EXPECT_EQ(of(host, msg::WM_KEYDOWN).size(), 1u);
    // Hooks are refused with a zero handle for a thread other than the current one, here 77, and
    // below for hook kind 13.
    EXPECT_EQ(p.SetWindowsHookEx(WH_KEYBOARD, [](int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; }, 77), 0);
    EXPECT_EQ(p.SetWindowsHookEx(13, [](int, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; }, p.GetCurrentThreadId()), 0);
}

TEST_F(Desk, ConfigurationIsReportedBack) {
    EXPECT_EQ(p.ScreenWidth(), 1024);
    EXPECT_EQ(p.ScreenHeight(), 768);
    EXPECT_EQ(p.TwipsPerPixelX(), 15);
    p.setScreenSize(800, 600);
    p.setTwipsPerPixel(12, 12);
    EXPECT_EQ(p.ScreenWidth(), 800);
    EXPECT_EQ(p.TwipsPerPixelY(), 12);
    // After resizing, the new last pixel shows the default desktop, while x = 800 is one past the
    // edge and invalid.
    EXPECT_EQ(p.screenPixel(799, 599), OffscreenPlatform::defaultDesktopPixel(799, 599));
    EXPECT_EQ(p.screenPixel(800, 0), CLR_INVALID);

    VersionInfo v = p.GetVersionEx();
    EXPECT_EQ(v.major, 6u);
    EXPECT_EQ(v.minor, 1u);
    p.setVersion({5, 1, 2600, 2});
    EXPECT_EQ(p.GetVersionEx().major, 5u);

    // Until a theme is named, opening theme data gives 0 and the name query returns a nonzero
    // error code.
    EXPECT_EQ(p.OpenThemeData(0, u"Window"), 0);
    char16_t file[64], color[8];
    EXPECT_NE(p.GetCurrentThemeName(file, 64, color, 8), 0);
    p.setThemeNames(u"C:\\WINDOWS\\resources\\Themes\\Luna\\Luna.msstyles", u"HomeStead");
    Handle t = p.OpenThemeData(0, u"Window");
    EXPECT_NE(t, 0);
    EXPECT_EQ(p.GetCurrentThemeName(file, 64, color, 8), 0);
    EXPECT_EQ(std::u16string(file), u"C:\\WINDOWS\\resources\\Themes\\Luna\\Luna.msstyles");
    EXPECT_EQ(std::u16string(color), u"HomeSte");  // truncated to the buffer, NUL-terminated
    EXPECT_EQ(p.CloseThemeData(t), 0);
    // Zero means success here, so the nonzero result shows that a handle can be closed only once.
    EXPECT_NE(p.CloseThemeData(t), 0);

    EXPECT_EQ(p.GetSysColor(COLOR_GRAYTEXT), rgb(128, 128, 128));
    EXPECT_EQ(p.GetSysColor(COLOR_INFOBK), rgb(255, 255, 225));
    EXPECT_EQ(p.GetSysColor(COLOR_WINDOWTEXT), rgb(0, 0, 0));
    p.setSysColor(COLOR_INFOBK, rgb(1, 2, 3));
    EXPECT_EQ(p.GetSysColor(COLOR_INFOBK), rgb(1, 2, 3));
    EXPECT_EQ(p.ModuleBaseName(), u"qorVelmora30");
}

TEST_F(Desk, KeyboardLayouts) {
    std::uintptr_t lang = 0;
    ASSERT_TRUE(p.GetDefaultInputLang(lang));
    EXPECT_EQ(lang, 0x04090409u);
    EXPECT_EQ(p.GetKeyboardLayoutList(), (std::vector<std::uintptr_t>{0x04090409}));
    // The low byte of vk is the key code, the high byte the modifiers: 1 for Shift, 2 for Ctrl. So
    // 'A' is 0x141, Shift with key 0x41, and character 1 is 0x241, Ctrl with the same key.
    struct Case { char ch; std::int16_t vk; };
    for (const Case& k : {Case{'a', 0x41}, Case{'A', 0x141}, Case{'5', 0x35}, Case{'%', 0x135}, Case{'+', 0x1BB},
                          Case{'/', 0xBF}, Case{' ', 0x20}, Case{'\x01', 0x241}})
        EXPECT_EQ(p.VkKeyScanExA(k.ch, 0x04090409), k.vk) << k.ch;
    EXPECT_EQ(p.VkKeyScanExA('a', 0x04070407), -1);
    // An added layout knows just the characters listed for it: z and y map to each other's keys,
    // while q stays unknown and gives -1.
    p.addKeyboardLayout(0x04070407, {{'z', 0x59}, {'y', 0x5A}});
    EXPECT_EQ(p.VkKeyScanExA('z', 0x04070407), 0x59);
    EXPECT_EQ(p.VkKeyScanExA('q', 0x04070407), -1);
    EXPECT_EQ(p.GetKeyboardLayoutList().size(), 2u);
}

TEST_F(Desk, BitmapResourcesAndImageLists) {
    EXPECT_EQ(p.LoadBitmapResource(u"NO_SUCH_BITMAP"), 0);
    // Two 2x2 images side by side; 0x00FF00FF (magenta) is the mask colour.
    const std::uint32_t M = 0xFF00FF, R = 0xFF0000, B = 0x0000FF;
    // Pixels run row by row across the whole strip: R M B B, then M R B M. Image 0 is therefore R
    // M over M R.
    p.addBitmapResource(u"TEST_STRIP", 4, 2, {R, M, B, B, M, R, B, M});
    Handle bmp = p.LoadBitmapResource(u"TEST_STRIP");
    ASSERT_NE(bmp, 0);
    Size s;
    ASSERT_TRUE(p.GetBitmapSize(bmp, s));
    EXPECT_EQ(s, (Size{4, 2}));
    Handle il = p.ImageListCreate(2, 2, 4);
    // The result is the index of the first new image. The strip is 4 wide and images are 2 wide,
    // so one call adds two.
    EXPECT_EQ(p.ImageListAdd(il, bmp, rgb(255, 0, 255)), 0);
    EXPECT_EQ(p.ImageListGetImageCount(il), 2);
    // Three more strips of two images each bring the count from 2 to 8, with valid indexes 0 to 7.
    for (int i = 0; i < 3; ++i) p.ImageListAdd(il, bmp, rgb(255, 0, 255));
    EXPECT_EQ(p.ImageListGetImageCount(il), 8);
    Rect r;
    // With four images to a row, index 5 is row 1, column 1, so its 2x2 cell starts at (2, 2).
    ASSERT_TRUE(p.ImageListGetImageRect(il, 5, r));
    EXPECT_EQ(r, (Rect{2, 2, 4, 4}));  // four to a row
    EXPECT_FALSE(p.ImageListGetImageRect(il, 8, r));

    Handle screen = p.GetDC(0);
    Handle mem = p.CreateCompatibleDC(screen);
    Handle canvas = p.CreateCompatibleBitmap(screen, 4, 4);
    p.SelectObject(mem, canvas);
    // A colour found nowhere in the strip makes pixels left alone by the mask recognisable.
    p.FillSolidRect(mem, {0, 0, 4, 4}, rgb(9, 9, 9));
    ASSERT_TRUE(p.ImageListDraw(il, 0, mem, 1, 1, ILD_TRANSPARENT));
    EXPECT_EQ(p.GetPixel(mem, 1, 1), rgb(255, 0, 0));  // resource pixels are 0x00RRGGBB
    EXPECT_EQ(p.GetPixel(mem, 2, 1), rgb(9, 9, 9));    // masked: the background shows
    EXPECT_EQ(p.GetPixel(mem, 1, 2), rgb(9, 9, 9));
    EXPECT_EQ(p.GetPixel(mem, 2, 2), rgb(255, 0, 0));
    EXPECT_FALSE(p.ImageListDraw(il, 9, mem, 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(p.ImageListDestroy(il));
    EXPECT_EQ(p.ImageListGetImageCount(il), 0);
}

TEST_F(Desk, DeletingASelectedBitmapWaitsUntilItIsDeselected) {
    Handle screen = p.GetDC(0);
    Handle a = p.CreateCompatibleDC(screen), b = p.CreateCompatibleDC(screen);
    Handle bmp = p.CreateCompatibleBitmap(screen, 2, 2);
    // Returns the bitmap that was selected before, needed later to take bmp out of the DC.
    Handle stock = p.SelectObject(a, bmp);
    EXPECT_EQ(p.SelectObject(b, bmp), 0);  // in one DC at a time
    // Deletion is accepted but deferred: the size can still be read until selecting stock back
    // releases the bitmap.
    EXPECT_TRUE(p.DeleteObject(bmp));
    Size s;
    EXPECT_TRUE(p.GetBitmapSize(bmp, s));
    p.SelectObject(a, stock);
    EXPECT_FALSE(p.GetBitmapSize(bmp, s));
    p.DeleteDC(a);
    p.DeleteDC(b);
}

TEST_F(Desk, SavesTheScreenAsPng) {
    if (!OffscreenPlatform::pngSupported()) GTEST_SKIP() << "built without libpng";
    // Unequal sides let the header check tell width from height.
    p.setScreenSize(64, 32);
    Handle w = make({8, 8, 24, 24});
    p.ShowWindow(w, sw::SW_SHOWNA);
    paintSolid(w, rgb(255, 0, 0));
    const std::string path = ::testing::TempDir() + "offscreen_screen.png";
    ASSERT_TRUE(p.savePng(path));
    std::ifstream f(path, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    std::vector<unsigned char> head(24);
    f.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_EQ(f.gcount(), 24);
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // PNG stores its numbers with the highest byte first, so they are assembled by hand, whatever
    // the machine's byte order.
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 64);
    EXPECT_EQ(be32(20), 32);
    std::remove(path.c_str());
    // A path that can't be opened must be reported as false.
    EXPECT_FALSE(p.savePng("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace vm
