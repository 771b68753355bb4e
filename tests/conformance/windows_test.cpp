// Conformance: windows, activation, focus, z-order, pointer routing, capture, dead handles.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

// Checks window behaviour by driving a desktop and comparing the messages its windows log with the
// state the platform reports. A typical test builds a popup or second host next to the fixture's
// host, waits until it is shown or active, clears the log, performs one action through P() or
// simulated input through D(), and waits again before reading the log. Clearing at that point
// matters, because creating and activating windows logs the same kinds of message that are counted
// afterwards.
constexpr std::uintptr_t WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
constexpr std::intptr_t HTCLIENT = 1;
// Packed message parameters hold two 16-bit halves. The result is unsigned, so a coordinate that
// may be negative needs a further cast to int16_t.
std::uint16_t lo(std::intptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t hi(std::intptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }

struct ShowWay {
    const char* name;
    bool useSetWindowPos;
};

// Runs the same checks once for each way of showing a popup without activating it.
class TopmostShow : public Conformance, public ::testing::WithParamInterface<ShowWay> {};

// The menu levels and the tooltip are shown like this; the host must keep activation and focus.
TEST_P(TopmostShow, LeavesActiveWindowAndFocusOnTheHost) {
    Handle popup = makePopup({100, 100, 220, 180}, true, host);
    ASSERT_NE(popup, 0);
    // Messages from creating the popup must not count towards the zeros expected below.
    log.clear();
    if (GetParam().useSetWindowPos)
        P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 120, 80, swp::SWP_NOMOVE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    else
        P().ShowWindow(popup, sw::SW_SHOWNA);
    ASSERT_TRUE(D().WaitFor([&] { return P().IsWindowVisible(popup); }, kBound));
    // Waiting for visibility is not enough: an unwanted activation could still arrive later, and
    // the checks below expect none.
    settle();
    EXPECT_EQ(P().GetActiveWindow(), host);
    EXPECT_EQ(P().GetFocus(), host);
    EXPECT_EQ(countOf(popup, msg::WM_ACTIVATE), 0);
    EXPECT_EQ(countOf(popup, msg::WM_SETFOCUS), 0);
    EXPECT_EQ(countOf(host, msg::WM_KILLFOCUS), 0);
    EXPECT_EQ(countOf(host, msg::WM_ACTIVATE), 0);
    // The popup is above the host where they overlap.
    EXPECT_EQ(P().WindowFromPoint({150, 150}), popup);
    Rect r;
    ASSERT_TRUE(P().GetWindowRect(popup, r));
    // SWP_NOMOVE makes the 0, 0 position in the call ignored, and 120 by 80 is the size the popup
    // already had, so both ways must leave the same rectangle.
    EXPECT_EQ(r, (Rect{100, 100, 220, 180}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TopmostShow,
                         ::testing::Values(ShowWay{"SetWindowPos", true}, ShowWay{"ShowWindowNA", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conformance, SetActiveWindowSendsDeactivationThenActivationAndMovesFocus) {
    Handle other = makeHost({500, 80, 800, 300});
    ASSERT_NE(other, 0);
    // The new host has to be active first, otherwise the switch back to host below would have
    // nothing to deactivate.
    ASSERT_TRUE(D().WaitFor([&] { return P().GetActiveWindow() == other; }, kBound));
    log.clear();
    // Returns the window that was active before the call.
    EXPECT_EQ(P().SetActiveWindow(host), other);
    ASSERT_TRUE(D().WaitFor([&] { return P().GetActiveWindow() == host && P().GetFocus() == host; }, kBound));
    settle();

    auto oldAct = messagesOf(other, msg::WM_ACTIVATE);
    ASSERT_FALSE(oldAct.empty());
    // The low word of wParam is the activation state; the high word tells whether the window is
    // minimised, so it is masked off.
    EXPECT_EQ(lo(static_cast<std::intptr_t>(oldAct.front().w)), WA_INACTIVE);
    // lParam names the window on the other side of the switch: the one being activated here, the
    // one being deactivated in the host's message below.
    EXPECT_EQ(oldAct.front().l, host);
    auto newAct = messagesOf(host, msg::WM_ACTIVATE);
    ASSERT_FALSE(newAct.empty());
    EXPECT_EQ(lo(static_cast<std::intptr_t>(newAct.front().w)), WA_ACTIVE);
    EXPECT_EQ(newAct.front().l, other);
    auto ncOld = messagesOf(other, msg::WM_NCACTIVATE), ncNew = messagesOf(host, msg::WM_NCACTIVATE);
    ASSERT_FALSE(ncOld.empty());
    ASSERT_FALSE(ncNew.empty());
    EXPECT_EQ(ncOld.front().w, 0u);
    EXPECT_NE(ncNew.front().w, 0u);
    auto kill = messagesOf(other, msg::WM_KILLFOCUS), set = messagesOf(host, msg::WM_SETFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    // Each focus message carries the opposite window: WM_KILLFOCUS names the one gaining focus,
    // WM_SETFOCUS the one losing it.
    EXPECT_EQ(static_cast<Handle>(kill.front().w), host);
    EXPECT_EQ(static_cast<Handle>(set.front().w), other);
    // Deactivation of the old window comes before the new window's activation and focus.
    auto index = [&](Handle h, std::uint32_t m) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].hwnd == h && log[i].msg == m) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(index(other, msg::WM_ACTIVATE), index(host, msg::WM_ACTIVATE));
    EXPECT_LT(index(host, msg::WM_ACTIVATE), index(host, msg::WM_SETFOCUS));
    EXPECT_LT(index(other, msg::WM_KILLFOCUS), index(host, msg::WM_SETFOCUS));
}

TEST_F(Conformance, ClickOnAnInactiveCaptionedWindowActivatesItWithMouseActivate) {
    Handle other = makeHost({500, 80, 800, 300});
    ASSERT_NE(other, 0);
    P().SetActiveWindow(host);
    ASSERT_TRUE(D().WaitFor([&] { return P().GetActiveWindow() == host; }, kBound));
    // Client coordinates, converted in place to screen coordinates for the mouse. The button
    // message must bring the same 150, 100 back.
    Point inOther{150, 100};
    ASSERT_TRUE(P().ClientToScreen(other, inOther));
    log.clear();
    D().MoveMouse(inOther.x, inOther.y);
    D().PressButton(vk::VK_LBUTTON);
    D().ReleaseButton(vk::VK_LBUTTON);
    // Activation happens on the press, so waiting for the release as well ensures that the whole
    // click is in the log.
    ASSERT_TRUE(D().WaitFor([&] { return P().GetActiveWindow() == other && countOf(other, msg::WM_LBUTTONUP) > 0; }, kBound));
    auto ma = messagesOf(other, msg::WM_MOUSEACTIVATE);
    ASSERT_FALSE(ma.empty());
    EXPECT_EQ(static_cast<Handle>(ma.front().w), other);
    // lParam of WM_MOUSEACTIVATE packs the hit-test code in the low word and the mouse message
    // that caused it in the high word.
    EXPECT_EQ(lo(ma.front().l), HTCLIENT);
    EXPECT_EQ(hi(ma.front().l), msg::WM_LBUTTONDOWN);
    auto act = messagesOf(other, msg::WM_ACTIVATE);
    ASSERT_FALSE(act.empty());
    // Activation by a click has its own state, unlike the WA_ACTIVE that SetActiveWindow produces.
    EXPECT_EQ(lo(static_cast<std::intptr_t>(act.front().w)), WA_CLICKACTIVE);
    auto down = messagesOf(other, msg::WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(lo(down.front().l), 150);
    EXPECT_EQ(hi(down.front().l), 100);
    EXPECT_TRUE(down.front().w & mk::MK_LBUTTON);
    EXPECT_EQ(P().GetFocus(), other);
}

TEST_F(Conformance, MouseMovesReachTheWindowUnderThePointerInClientCoordinates) {
    Handle popup = makePopup({300, 400, 400, 460}, true);
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call just
    // raises the popup and shows it without activation.
    P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 0, 0, swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    ASSERT_TRUE(D().WaitFor([&] { return P().IsWindowVisible(popup); }, kBound));
    log.clear();
    D().MoveMouse(321, 417);
    ASSERT_TRUE(D().WaitFor([&] { return countOf(popup, msg::WM_MOUSEMOVE) > 0; }, kBound));
    auto m = messagesOf(popup, msg::WM_MOUSEMOVE).back();
    // The popup's client area starts at its corner (300, 400), so screen (321, 417) becomes (21,
    // 17).
    EXPECT_EQ(lo(m.l), 21);
    EXPECT_EQ(hi(m.l), 17);
    Point c;
    ASSERT_TRUE(P().GetCursorPos(c));
    EXPECT_EQ(c, (Point{321, 417}));
    EXPECT_EQ(P().WindowFromPoint({321, 417}), popup);
}

TEST_F(Conformance, CapturedWindowGetsMovesAndButtonsOutsideItsRectangle) {
    Handle popup = makePopup({300, 400, 400, 460}, true);
    P().ShowWindow(popup, sw::SW_SHOWNA);
    ASSERT_TRUE(D().WaitFor([&] { return P().IsWindowVisible(popup); }, kBound));
    // SetCapture returns the previous capture window, which is 0 as none was set.
    EXPECT_EQ(P().SetCapture(popup), 0);
    EXPECT_EQ(P().GetCapture(), popup);
    log.clear();
    D().MoveMouse(290, 390);  // above and left of the popup, over the host
    ASSERT_TRUE(D().WaitFor([&] { return countOf(popup, msg::WM_MOUSEMOVE) > 0; }, kBound));
    auto m = messagesOf(popup, msg::WM_MOUSEMOVE).back();
    // 290 - 300 and 390 - 400 both give -10. The low word arrives as 65526 and turns back into -10
    // when read as a signed 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(lo(m.l)), -10);
    EXPECT_EQ(static_cast<std::int16_t>(hi(m.l)), -10);
    // The pointer is still over the host here, so without capture the press would go there.
    D().PressButton(vk::VK_LBUTTON);
    D().ReleaseButton(vk::VK_LBUTTON);
    ASSERT_TRUE(D().WaitFor([&] { return countOf(popup, msg::WM_LBUTTONUP) > 0; }, kBound));
    EXPECT_EQ(countOf(popup, msg::WM_LBUTTONDOWN), 1);
    EXPECT_EQ(countOf(host, msg::WM_LBUTTONDOWN), 0);
    EXPECT_TRUE(P().ReleaseCapture());
    EXPECT_EQ(P().GetCapture(), 0);
    auto changed = messagesOf(popup, msg::WM_CAPTURECHANGED);
    ASSERT_FALSE(changed.empty());
    // lParam names the window that takes over the capture; a plain release leaves none.
    EXPECT_EQ(changed.back().l, 0);
}

TEST_F(Conformance, ChildWindowsAreRelativeToTheirParentsClientArea) {
    WindowDesc d;
    d.kind = WindowDesc::Kind::Child;
    d.parent = host;
    d.visible = true;
    // Relative to the host's client area, not the screen: 50 wide and 30 high, starting at (10,
    // 20).
    d.rect = {10, 20, 60, 50};
    Handle child = P().CreateWindowV(d);
    ASSERT_NE(child, 0);
    Point origin{0, 0};
    ASSERT_TRUE(P().ClientToScreen(host, origin));
    Rect r;
    ASSERT_TRUE(P().GetWindowRect(child, r));
    EXPECT_EQ(r, (Rect{origin.x + 10, origin.y + 20, origin.x + 60, origin.y + 50}));
    EXPECT_EQ(P().GetParent(child), host);
    // The root is found by going up from child to parent until a top-level window is reached.
    EXPECT_EQ(P().GetAncestorRoot(child), host);
    Rect c;
    ASSERT_TRUE(P().GetClientRect(child, c));
    EXPECT_EQ(c, (Rect{0, 0, 50, 30}));
    EXPECT_EQ(P().WindowFromPoint({origin.x + 15, origin.y + 25}), child);
    EXPECT_TRUE(P().DestroyWindow(child));
    EXPECT_FALSE(P().IsWindow(child));
}

TEST_F(Conformance, OwnedPopupAnswersItsOwnerAsParent) {
    Handle popup = makePopup({10, 10, 50, 50}, true, host);
    EXPECT_EQ(P().GetParent(popup), host);
    // An owner is reported as the parent but is not part of the ancestor chain, so the popup is
    // its own root.
    EXPECT_EQ(P().GetAncestorRoot(popup), popup);
    EXPECT_EQ(P().GetParent(host), 0);
}

TEST_F(Conformance, EnableWindowReportsThePreviousStateAndSendsWmEnable) {
    log.clear();
    // The result says whether the window was disabled before the call, so false here means it had
    // been enabled.
    EXPECT_FALSE(P().EnableWindow(host, false));  // was enabled
    EXPECT_FALSE(P().IsWindowEnabled(host));
    EXPECT_TRUE(P().EnableWindow(host, true));  // was disabled
    EXPECT_TRUE(P().IsWindowEnabled(host));
    auto e = messagesOf(host, msg::WM_ENABLE);
    // Two changes of state, so exactly two messages: wParam 0 for disabling, then 1 for enabling.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].w, 0u);
    EXPECT_EQ(e[1].w, 1u);
}

TEST_F(Conformance, DeadAndZeroHandlesFailQuietly) {
    Handle popup = makePopup({10, 10, 50, 50}, false);
    ASSERT_TRUE(P().DestroyWindow(popup));
    // One handle that used to be valid and one that never was; both must give the same quiet
    // failure.
    for (Handle h : {popup, Handle{0}}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(P().IsWindow(h));
        Rect r;
        EXPECT_FALSE(P().GetWindowRect(h, r));
        // A failed call must leave the rectangle at zeros, not at the destroyed window's old
        // position.
        EXPECT_EQ(r, Rect{});
        EXPECT_FALSE(P().IsWindowVisible(h));
        EXPECT_FALSE(P().SetProp(h, u"Velmora30:ObjectPtr", 5));
        EXPECT_EQ(P().GetProp(h, u"Velmora30:ObjectPtr"), 0);
        EXPECT_EQ(P().RemoveProp(h, u"Velmora30:ObjectPtr"), 0);
        EXPECT_EQ(P().SendMessage(h, msg::WM_USER, 1, 2), 0);
        // A zero window is legal for SetTimer in Windows and creates a timer without a window, so
        // that round tests the destroyed popup again.
        EXPECT_EQ(P().SetTimer(h ? h : popup, 1, 10), 0u);
    }
    EXPECT_FALSE(P().DestroyWindow(popup));
}

TEST_F(Conformance, WindowPropertiesStoreReadAndRemove) {
    EXPECT_EQ(P().GetProp(host, u"BrackenlyForm:ObjectPtr"), 0);
    EXPECT_TRUE(P().SetProp(host, u"BrackenlyForm:ObjectPtr", 0x1234));
    // A negative value checks that the sign survives storing and reading.
    EXPECT_TRUE(P().SetProp(host, u"Other", -7));
    EXPECT_EQ(P().GetProp(host, u"BrackenlyForm:ObjectPtr"), 0x1234);
    EXPECT_EQ(P().GetProp(host, u"Other"), -7);
    // Property names are atoms: they compare without regard to case.
    EXPECT_EQ(P().GetProp(host, u"brackenlyform:objectptr"), 0x1234);
    // Setting an existing name replaces its value, so the single removal below returns 99 and
    // leaves nothing behind.
    EXPECT_TRUE(P().SetProp(host, u"BrackenlyForm:ObjectPtr", 99));
    EXPECT_EQ(P().GetProp(host, u"BrackenlyForm:ObjectPtr"), 99);
    EXPECT_EQ(P().RemoveProp(host, u"BrackenlyForm:ObjectPtr"), 99);
    EXPECT_EQ(P().GetProp(host, u"BrackenlyForm:ObjectPtr"), 0);
    EXPECT_EQ(P().RemoveProp(host, u"BrackenlyForm:ObjectPtr"), 0);
    // Removing one property must not disturb the others on the window.
    EXPECT_EQ(P().GetProp(host, u"Other"), -7);
}

}  // namespace
}  // namespace vm::conformance
