// The level's tooltip states on the virtual clock, the tooltip window's geometry, and the host
// monitor's two message tables.
#include "tests/interaction/fixture.h"

namespace vm::test {
namespace {

using Tips = Interaction;

// The phases are read at the edges of each delay: one unit before it ends and again when it ends.
// That pins the delays at 1000 before the level is Warm, 25 more until the form exists, and 3000
// from there until it is Cold again.
TEST_F(Tips, ColdWaitingWarmWithTheExactDelays) {
    auto l = basic();
    EXPECT_EQ(l->tipPhase(), TipPhase::Cold);
    moveTo(*l, 30, rowMid(1));
    EXPECT_EQ(l->tipPhase(), TipPhase::Waiting);
    EXPECT_TRUE(l->ToolTipPreTimer.Enabled());
    input->Advance(500);
    moveTo(*l, 30, rowMid(2));  // another item restarts the pre-delay
    // At the end of this advance 1499 have passed since item 1 was entered. A pre-delay still
    // counting from item 1 would have run out at 1000, so Waiting here proves the restart.
    input->Advance(999);
    EXPECT_EQ(l->tipPhase(), TipPhase::Waiting);
    EXPECT_FALSE(c->tip.m_ToolTipForm);
    input->Advance(1);    // pre-delay over, display pending
    EXPECT_EQ(l->tipPhase(), TipPhase::Warm);
    EXPECT_FALSE(c->tip.m_ToolTipForm);
    input->Advance(25);   // one display tick
    ASSERT_TRUE(c->tip.m_ToolTipForm);
    EXPECT_EQ(c->tip.m_ToolTipForm->txtToolTip.Caption(), u"tip B");
    EXPECT_EQ(LevelView::tipItem(*l), 2);
    moveTo(*l, 31, rowMid(2));  // within the item: no change
    EXPECT_TRUE(c->tip.m_ToolTipForm);
    moveTo(*l, 30, rowMid(1));  // the old one goes at once, the new one after one tick
    EXPECT_EQ(l->tipPhase(), TipPhase::Warm);
    EXPECT_FALSE(c->tip.m_ToolTipForm);
    input->Advance(25);
    ASSERT_TRUE(c->tip.m_ToolTipForm);
    EXPECT_EQ(c->tip.m_ToolTipForm->txtToolTip.Caption(), u"tip A");
    // By now 3024 have passed since the first tip appeared, so a post-delay not restarted by the
    // second tip would already have removed it.
    input->Advance(2999);
    EXPECT_TRUE(c->tip.m_ToolTipForm);
    input->Advance(1);    // post-delay over: gone
    EXPECT_FALSE(c->tip.m_ToolTipForm);
    EXPECT_EQ(l->tipPhase(), TipPhase::Cold);
    // Going cold also drops the remembered item; -1 means none.
    EXPECT_EQ(LevelView::tipItem(*l), -1);
}

TEST_F(Tips, ItemWithoutTextWarmsAndCoolsShowingNothing) {
    auto l = basic();
    moveTo(*l, 30, l->ItemBandTop(4) + 8);  // Cherry: no tooltip text
    input->Advance(1000);
    EXPECT_EQ(l->tipPhase(), TipPhase::Warm);
    // The post-delay runs even with nothing on screen; it is what brings the level back from Warm
    // to Cold.
    EXPECT_TRUE(l->ToolTipPostTimer.Enabled());
    input->Advance(3000);
    EXPECT_EQ(l->tipPhase(), TipPhase::Cold);
    EXPECT_FALSE(c->tip.m_ToolTipForm);
}

TEST_F(Tips, LeavingOrPressingMakesTheLevelCold) {
    for (bool press : {false, true}) {
        // The second pass must not meet the level, the tip or the stored menu of the first.
        c->KillAllMenus();
        c->store.ClearMenus();
        auto l = basic();
        moveTo(*l, 30, rowMid(1));
        // 1000 of pre-delay and one display tick of 25.
        input->Advance(1025);
        ASSERT_TRUE(c->tip.m_ToolTipForm);
        if (press) {
            input->PressButton(vk::VK_LBUTTON);
        } else {
            input->MoveMouse(5, 5);
            // Leaving gets a little time to be noticed, while the press is checked with none
            // passing. 10 is far short of the 3000 post-delay, so that delay cannot be what
            // removed the tip.
            input->Advance(10);
        }
        EXPECT_FALSE(c->tip.m_ToolTipForm) << press;
        EXPECT_EQ(l->tipPhase(), TipPhase::Cold) << press;
        // Released after the checks, so that they see the effect of the press alone.
        if (press) input->ReleaseButton(vk::VK_LBUTTON);
    }
}

TEST_F(Tips, WindowGeometryAndAnAlreadyShownTip) {
    ToolTipHost& t = c->tip;
    ASSERT_TRUE(t.ShowToolTip(u"Hello", 200, 300));
    frmToolTip& w = *t.m_ToolTipForm;
    const int lw = w.txtToolTip.Width(), lh = w.txtToolTip.Height();
    Rect rc;
    desk.GetWindowRect(w.hWnd(), rc);
    // The window is lh + 12 high and opens its own height below the given y. With a text 13 high
    // it is 25 high and spans 325 to 350.
    EXPECT_EQ(rc, (Rect{200, 300 + lh + 12, 200 + lw + 16, 300 + 2 * (lh + 12)}));
    EXPECT_EQ(w.txtToolTip.Left, 6);
    EXPECT_EQ(w.txtToolTip.Top, 4);
    // The shape is 3 narrower and 4 lower than the window, which leaves the room for the shadow.
    EXPECT_EQ(w.Shape1.Width, lw + 13);
    EXPECT_EQ(w.Shape1.Height, lh + 8);
    EXPECT_TRUE(desk.IsWindowVisible(w.hWnd()));
    // Showing a tip must not take activation from the host, since activating another window closes
    // the menus.
    EXPECT_EQ(desk.GetActiveWindow(), host);
    // A tip already up makes a second call fail. The empty text below is tried only after
    // clearing, so that its refusal has no other cause.
    EXPECT_FALSE(t.ShowToolTip(u"Second", 10, 10));
    t.ClearToolTip();
    EXPECT_FALSE(t.ShowToolTip(u"", 10, 10));
    EXPECT_FALSE(t.m_ToolTipForm);
}

// The tooltip's padding, text place and shadow room at the DPI of the monitor it opens on: the
// system's, or a second monitor's own while the system stays at 96.
TEST_F(Tips, ThePaddingAndShadowFollowTheDpiOfTheTipsMonitor) {
    struct Case {
        const char* what;
        int dpi;
        bool perMonitor;
        // Each size is the one at 96 scaled by dpi / 96, with halves going down here: at 144 the
        // padding 16 becomes 24, and 13 becomes 19, not 20.
        int padW, padH, textLeft, textTop, shapeW, shapeH;  // shape sizes beyond the text's
    } cases[] = {
        {"system 96", 96, false, 16, 12, 6, 4, 13, 8},
        {"system 144", 144, false, 24, 18, 9, 6, 19, 12},
        {"system 192", 192, false, 32, 24, 12, 8, 26, 16},
        {"monitor 144", 144, true, 24, 18, 9, 6, 19, 12},
        {"monitor 192", 192, true, 32, 24, 12, 8, 26, 16},
    };
    ToolTipHost& t = c->tip;
    for (const Case& k : cases) {
        // 1440 twips to the inch give 15 per pixel at 96, 10 at 144 and 7.5 at 192. The
        // per-monitor cases keep 15, so a tip that went by the system's value would get the
        // padding for 96.
        const double tpp = k.perMonitor ? 15.0 : 1440.0 / k.dpi;
        desk.setTwipsPerPixel(tpp, tpp);
        // The tooltip host has its own twips fields, which must agree with the desktop's.
        t.m_TwipsPerPixelX = t.m_TwipsPerPixelY = static_cast<float>(tpp);
        if (k.perMonitor) {
            // The second monitor stays for the cases that follow, so the system cases have to come
            // first in the table.
            desk.setMonitors({Rect{0, 0, 1024, 768}, Rect{1024, 0, 2048, 768}});
            desk.setMonitorDpi(1, k.dpi);
        }
        // 1224 is 200 pixels into the second monitor, which starts at 1024.
        const int x = k.perMonitor ? 1224 : 200;
        ASSERT_TRUE(t.ShowToolTip(u"Hello", x, 300)) << k.what;
        frmToolTip& w = *t.m_ToolTipForm;
        // The text is measured after showing, so the table needs to hold only what is added around
        // it.
        const int lw = w.txtToolTip.Width(), lh = w.txtToolTip.Height();
        Rect rc;
        desk.GetWindowRect(w.hWnd(), rc);
        EXPECT_EQ(rc, (Rect{x, 300 + lh + k.padH, x + lw + k.padW, 300 + 2 * (lh + k.padH)})) << k.what;
        EXPECT_EQ(w.txtToolTip.Left, k.textLeft) << k.what;
        EXPECT_EQ(w.txtToolTip.Top, k.textTop) << k.what;
        EXPECT_EQ(w.Shape1.Width, lw + k.shapeW) << k.what;
        EXPECT_EQ(w.Shape1.Height, lh + k.shapeH) << k.what;
        // Without this the next ShowToolTip would return false.
        t.ClearToolTip();
    }
}

TEST_F(Tips, OpeningALevelRemovesAShownTip) {
    ASSERT_TRUE(c->tip.ShowToolTip(u"Hello", 200, 300));
    basic();
    EXPECT_FALSE(c->tip.m_ToolTipForm);
}

using Host = Interaction;

// Asks decide() directly, with the state set by hand, so no message is sent. The two tables
// differ: an activation with lParam 0 is ignored on a plain host but closes on a frame, and
// WM_GETMINMAXINFO does the reverse.
TEST_F(Host, MessageTablesForThePlainHostAndTheMdiFrame) {
    using O = HostMonitor::Outcome;
    HostMonitor& m = c->monitor;
    const std::int32_t h = static_cast<std::int32_t>(host), frame = 0x7777;
    const Handle menuWnd = 0x4242;
    // For clicks lParam packs the position, so 0 is the point (0, 0); for WM_ACTIVATE it is the
    // other window's handle, so menuWnd, being in the open list, is ignored while 99 closes.
    struct Case { const char* what; bool mdi; std::int32_t hwnd; std::uint32_t msg; bool open; std::int32_t lParam; bool last; O out; } cases[] = {
        {"host click, nothing open", false, h, msg::WM_LBUTTONDOWN, false, 5, false, O::ClearTip},
        {"host click", false, h, msg::WM_LBUTTONDOWN, true, 5, true, O::Close},
        {"host click at (0, 0)", false, h, msg::WM_RBUTTONDOWN, true, 0, true, O::Ignore},
        {"host activation by a menu", false, h, msg::WM_ACTIVATE, true, static_cast<std::int32_t>(menuWnd), true, O::Ignore},
        {"host activation, lParam 0", false, h, msg::WM_ACTIVATE, true, 0, true, O::Ignore},
        {"host activation, lParam 0, no last menu", false, h, msg::WM_ACTIVATEAPP, true, 0, false, O::ClearTip},
        {"host activation by another window", false, h, msg::WM_ACTIVATE, true, 99, true, O::Close},
        {"host moved", false, h, msg::WM_GETMINMAXINFO, true, 99, true, O::Close},
        {"other window", false, 1234, msg::WM_LBUTTONDOWN, true, 5, true, O::Ignore},
        {"frame activation, lParam 0", true, frame, msg::WM_ACTIVATE, true, 0, true, O::Close},
        {"frame capture change, no last menu", true, frame, msg::WM_CAPTURECHANGED, true, 9, false, O::ClearTip},
        {"frame click at (0, 0)", true, frame, msg::WM_MBUTTONDOWN, true, 0, true, O::Ignore},
        {"frame click", true, frame, msg::WM_MOUSEACTIVATE, true, 9, true, O::Close},
        {"frame moved", true, frame, msg::WM_GETMINMAXINFO, true, 9, true, O::Ignore},
        {"frame moved, nothing open", true, frame, msg::WM_GETMINMAXINFO, false, 9, true, O::Ignore},
        {"frame, nothing open", true, frame, msg::WM_ACTIVATEAPP, false, 0, true, O::ClearTip},
    };
    for (const Case& k : cases) {
        // A frame is set in both fields; a plain host leaves the MDI one at 0.
        m.m_MDIhWndParent = k.mdi ? frame : 0;
        m.m_hWndParent = k.mdi ? frame : h;
        c->m_OpenMenus = k.open ? std::vector<Handle>{menuWnd} : std::vector<Handle>{};
        c->m_hWndLastMenu = k.last ? static_cast<std::int32_t>(menuWnd) : 0;
        EXPECT_EQ(m.decide(k.hwnd, static_cast<std::int32_t>(k.msg), k.lParam), k.out) << k.what;
    }
    // The handles were made up, so the control has to forget them rather than close them.
    c->ForgetOpenMenus();
}

TEST_F(Host, ClickOnTheHostClosesMenusAndTipAndActivationOfAMenuDoesNot) {
    auto l = basic();
    // Shown after the level is open, because opening a level removes a tip.
    ASSERT_TRUE(c->tip.ShowToolTip(u"tip", 10, 10));
    desk.SendMessage(host, msg::WM_ACTIVATE, 0, static_cast<std::intptr_t>(l->hWnd()));
    EXPECT_EQ(levelCount(), 1u);
    Rect rc;
    desk.GetClientRect(host, rc);
    // A client point away from (0, 0), since a click with lParam 0 is ignored. It is converted
    // because the mouse moves in screen coordinates.
    vm::Point p{100, 150};
    desk.ClientToScreen(host, p);
    input->MoveMouse(p.x, p.y);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(levelCount(), 0u);
    EXPECT_FALSE(c->tip.m_ToolTipForm);
    // The click fell on the host, so no item may report it.
    EXPECT_TRUE(c->events.empty());
}

TEST_F(Host, ActivatingAnotherWindowClosesTheMenus) {
    basic();
    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = Rect{10, 10, 100, 100};
    Handle other = desk.CreateWindowV(d);
    desk.SetForegroundWindow(other);
    // Lets waiting messages run before the levels are counted.
    DoEvents();
    EXPECT_EQ(levelCount(), 0u);
    EXPECT_FALSE(c->monitor.IsHostActive());
}

TEST_F(Host, MdiChildHostWatchesOnlyTheFrame) {
    // The old watch is let go before the fields change, and the new one is attached only once both
    // name the frame.
    c->monitor.DetachHostMessages();
    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = Rect{50, 50, 500, 500};
    Handle frame = desk.CreateWindowV(d);
    c->monitor.m_MDIhWndParent = c->monitor.m_hWndParent = static_cast<std::int32_t>(frame);
    c->monitor.AttachHostMessages();
    desk.SetForegroundWindow(frame);
    EXPECT_TRUE(c->monitor.IsHostActive());
    basic();
    // The same message and lParam, point (16, 16), close the level when sent to the frame below,
    // so only the window makes the difference.
    desk.SendMessage(host, msg::WM_LBUTTONDOWN, 0, 0x00100010);  // the child form is not watched
    EXPECT_EQ(levelCount(), 1u);
    desk.SendMessage(frame, msg::WM_GETMINMAXINFO, 0, 0x1000);  // ignored on a frame
    EXPECT_EQ(levelCount(), 1u);
    desk.SendMessage(frame, msg::WM_LBUTTONDOWN, 0, 0x00100010);
    EXPECT_EQ(levelCount(), 0u);
}

}  // namespace
}  // namespace vm::test
