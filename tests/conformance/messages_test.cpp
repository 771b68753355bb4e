// Conformance: sent and posted messages, message observers, timers, WM_PAINT, the keyboard hook.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

// Exercises the platform behind P() with input and time driven through D(), and checks what
// procedures, observers, timers and hooks receive and in which order. Tests either create a window
// whose procedure writes into local variables, or use the fixture's host and popup and count their
// messages. Sent messages are checked straight after the call, while posted messages, timers,
// painting and keys are first waited for, up to kBound. Filtering on kPing keeps creation and
// destruction messages out of the recorded orders.
constexpr std::uint32_t kPing = msg::WM_USER + 11;

TEST_F(Conformance, ObserversSeeEveryMessageAfterTheWindowsOwnProcedure) {
    std::vector<std::string> order;
    WindowDesc d;
    d.rect = {10, 10, 60, 60};
    // Only kPing returns 42, so the result of SendMessage shows that the procedure's value reaches
    // the sender.
    d.proc = [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == kPing) order.push_back("proc");
        return m == kPing ? 42 : 0;
    };
    Handle w = P().CreateWindowV(d);
    ASSERT_NE(w, 0);
    std::vector<Msg> seen;
    // The window and the id 1 together name this registration, and removal needs the same pair.
    // All messages go into seen, but only kPing into order, so other traffic cannot upset the
    // order check.
    ASSERT_TRUE(P().AddMessageObserver(w, 1, [&](Handle h, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
        if (m == kPing) order.push_back("observer");
        seen.push_back({h, m, wp, lp});
    }));
    EXPECT_EQ(P().SendMessage(w, kPing, 3, 4), 42);  // the observer cannot change the result
    ASSERT_EQ(order, (std::vector<std::string>{"proc", "observer"}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().w, 3u);
    EXPECT_EQ(seen.back().l, 4);

    // Posted messages reach observers too, when dispatched.
    order.clear();
    ASSERT_TRUE(P().PostMessage(w, kPing, 5, 6));
    // PostMessage only queues: neither the procedure nor the observer has run yet.
    EXPECT_TRUE(order.empty());
    // One dispatch adds two entries, one from the procedure and one from the observer, so a size
    // of 2 means the message was fully handled.
    ASSERT_TRUE(D().WaitFor([&] { return order.size() == 2; }, kBound));
    EXPECT_EQ(order, (std::vector<std::string>{"proc", "observer"}));

    EXPECT_TRUE(P().RemoveMessageObserver(w, 1));
    // The first call already removed the pair, so there is nothing left to remove and the result
    // is false.
    EXPECT_FALSE(P().RemoveMessageObserver(w, 1));
    order.clear();
    P().SendMessage(w, kPing, 0, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"proc"}));

    // The window's end reaches its observers, and dying inside the procedure is safe.
    std::vector<std::uint32_t> endSeen;
    // A registration must last until WM_NCDESTROY, the final message; dropping observers at
    // WM_DESTROY would leave endSeen one entry short.
    ASSERT_TRUE(P().AddMessageObserver(w, 2, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == msg::WM_DESTROY || m == msg::WM_NCDESTROY) endSeen.push_back(m);
    }));
    EXPECT_TRUE(P().DestroyWindow(w));
    EXPECT_EQ(endSeen, (std::vector<std::uint32_t>{msg::WM_DESTROY, msg::WM_NCDESTROY}));
    EXPECT_FALSE(P().IsWindow(w));
    EXPECT_FALSE(P().AddMessageObserver(w, 3, [](Handle, std::uint32_t, std::uintptr_t, std::intptr_t) {}));
}

TEST_F(Conformance, AWindowDestroyedByAnObserverOrItsProcedureDoesNotBreakDispatch) {
    for (bool inProc : {true, false}) {
        SCOPED_TRACE(inProc ? "in the procedure" : "in an observer");
        Handle w = 0;
        WindowDesc d;
        d.rect = {10, 10, 60, 60};
        // The window may vanish while its own procedure is still on the stack, so dispatch has to
        // cope with a dead handle once this returns.
        d.proc = [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
            if (m == kPing && inProc) P().DestroyWindow(h);
            return 0;
        };
        w = P().CreateWindowV(d);
        ASSERT_NE(w, 0);
        int later = 0;
        P().AddMessageObserver(w, 1, [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) {
            if (m == kPing && !inProc) P().DestroyWindow(h);
        });
        P().AddMessageObserver(w, 2, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) { later += m == kPing; });
        P().SendMessage(w, kPing, 0, 0);
        EXPECT_FALSE(P().IsWindow(w));
        // Whether the second observer still hears of kPing after the window died is left open: 0
        // and 1 both pass, a repeated call does not.
        EXPECT_LE(later, 1);
        settle();
    }
}

TEST_F(Conformance, SentMessagesRunAtOncePostedOnesInOrderWhenDispatched) {
    std::vector<std::uintptr_t> got;
    WindowDesc d;
    // The wParam tags each message, 1 and 2 for posted and 3 for sent, so got shows the order of
    // execution rather than of the calls.
    d.proc = [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
        if (m == kPing) got.push_back(w);
        return 0;
    };
    Handle w = P().CreateWindowV(d);
    ASSERT_NE(w, 0);
    P().PostMessage(w, kPing, 1, 0);
    P().PostMessage(w, kPing, 2, 0);
    P().SendMessage(w, kPing, 3, 0);
    // The sent message overtakes the two that were queued before it.
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{3}));
    P().ProcessPendingMessages();
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{3, 1, 2}));
    P().DestroyWindow(w);
    EXPECT_FALSE(P().PostMessage(w, kPing, 0, 0));
}

TEST_F(Conformance, TimersFireAtTheirIntervalAndStopWhenKilled) {
    // The clock is read before the timer starts, so elapsed can't come out shorter than the
    // timer's own run.
    const std::uint32_t start = P().GetTickCount();
    ASSERT_NE(P().SetTimer(host, 7, 50), 0u);
    ASSERT_TRUE(D().WaitFor([&] { return countOf(host, msg::WM_TIMER) >= 3; }, kBound));
    const std::uint32_t elapsed = P().GetTickCount() - start;
    // Three firings of a 50 ms timer need at least 150 ms (10 ms timer granularity allowed).
    EXPECT_GE(elapsed, 140u);
    // The wParam of WM_TIMER carries the timer id given to SetTimer.
    for (const auto& m : messagesOf(host, msg::WM_TIMER)) EXPECT_EQ(m.w, 7u);
    EXPECT_TRUE(P().KillTimer(host, 7));
    EXPECT_FALSE(P().KillTimer(host, 7));
    int before = countOf(host, msg::WM_TIMER);
    // 200 ms would leave room for four more firings of a 50 ms timer, so an unchanged count shows
    // that it stopped.
    D().Advance(200);
    EXPECT_EQ(countOf(host, msg::WM_TIMER), before);
}

TEST_F(Conformance, TimersDieWithTheirWindow) {
    Handle popup = makePopup({10, 10, 40, 40}, false);
    ASSERT_NE(P().SetTimer(popup, 3, 20), 0u);
    ASSERT_TRUE(D().WaitFor([&] { return countOf(popup, msg::WM_TIMER) >= 1; }, kBound));
    ASSERT_TRUE(P().DestroyWindow(popup));
    // Counted after the window is gone, so that a firing before its end is not mistaken for a late
    // one.
    const int fired = countOf(popup, msg::WM_TIMER);
    D().Advance(200);
    EXPECT_EQ(countOf(popup, msg::WM_TIMER), fired);
    // Destroying the window already removed its timer, so KillTimer finds none.
    EXPECT_FALSE(P().KillTimer(popup, 3));
    // A new timer with the same id on another window is independent of the dead one.
    ASSERT_NE(P().SetTimer(host, 3, 20), 0u);
    ASSERT_TRUE(D().WaitFor([&] { return countOf(host, msg::WM_TIMER) >= 1; }, kBound));
    P().KillTimer(host, 3);
}

TEST_F(Conformance, ShownWindowGetsWmPaintAndPaintsTheScreen) {
    const Color colour = rgb(200, 30, 90);
    Handle popup = 0;
    int paints = 0;
    WindowDesc d;
    d.topmost = true;
    d.rect = {520, 420, 600, 470};
    d.proc = [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) {
            ++paints;
            Handle dc = P().GetDC(h);
            // The window is 600 - 520 = 80 wide and 470 - 420 = 50 high, so this fill covers it
            // completely.
            P().FillSolidRect(dc, {0, 0, 80, 50}, colour);
            P().ReleaseDC(h, dc);
        }
        return 0;
    };
    popup = P().CreateWindowV(d);
    ASSERT_NE(popup, 0);
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call just
    // shows the window, without activating it.
    P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 0, 0, swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    ASSERT_TRUE(D().WaitFor([&] { return paints > 0; }, kBound));
    Handle screen = P().GetDC(0);
    // A handled WM_PAINT need not be on the screen at once, so the pixel itself is waited for.
    ASSERT_TRUE(D().WaitFor([&] { return P().GetPixel(screen, 530, 430) == colour; }, kBound));
    // Right and bottom edges are exclusive, which makes (599, 469) the window's last pixel.
    EXPECT_EQ(P().GetPixel(screen, 599, 469), colour);
    // A block read through BitBlt sees the same pixels.
    Handle mem = P().CreateCompatibleDC(screen);
    Handle bmp = P().CreateCompatibleBitmap(screen, 4, 4);
    // The previous bitmap is kept so that it can be selected back before bmp is deleted.
    Handle old = P().SelectObject(mem, bmp);
    ASSERT_TRUE(P().BitBlt(mem, 0, 0, 4, 4, screen, 540, 440, rop::SRCCOPY));
    EXPECT_EQ(P().GetPixel(mem, 3, 3), colour);
    P().SelectObject(mem, old);
    P().DeleteObject(bmp);
    P().DeleteDC(mem);
    // InvalidateRect asks for another WM_PAINT.
    int before = paints;
    P().InvalidateRect(popup);
    ASSERT_TRUE(D().WaitFor([&] { return paints > before; }, kBound));
    P().ReleaseDC(0, screen);
    P().DestroyWindow(popup);
}

// ---- the thread keyboard hook ----

struct HookCall {
    int code;
    std::uintptr_t vk;
    // Packed key data: bits 0-15 repeat count, 16-23 scan code, 29 Alt held, 30 previously down,
    // 31 being released.
    std::intptr_t l;
};

TEST_F(Conformance, HookSeesKeysWithTheirFlagsAndTheFocusedWindowGetsThem) {
    std::vector<HookCall> calls;
    Handle hook = 0;
    // The callback captures hook by reference, because the handle is only known once this call
    // returns, before any key is tapped.
    hook = P().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        calls.push_back({code, w, l});
        return P().CallNextHookEx(hook, code, w, l);
    }, P().GetCurrentThreadId());
    ASSERT_NE(hook, 0);
    log.clear();
    D().TapKey('A');
    ASSERT_TRUE(D().WaitFor([&] { return countOf(host, msg::WM_KEYUP) >= 1; }, kBound));
    std::vector<HookCall> forA;
    for (const auto& c : calls)
        if (c.vk == 'A' && c.code == HC_ACTION) forA.push_back(c);
    // One press and one release. Calls with another code, such as HC_NOREMOVE for a peeked
    // message, are filtered out, as they would inflate the count.
    ASSERT_EQ(forA.size(), 2u);
    // Going through 32 unsigned bits keeps the shift by 31 from dragging in sign bits.
    auto bits = [](std::intptr_t l) { return static_cast<std::uint32_t>(l); };
    EXPECT_EQ(bits(forA[0].l) & 0xFFFF, 1u);            // repeat count
    EXPECT_EQ(bits(forA[0].l) >> 31, 0u);               // key down
    EXPECT_EQ((bits(forA[0].l) >> 29) & 1, 0u);         // Alt up
    EXPECT_EQ(bits(forA[1].l) >> 31, 1u);               // key up
    EXPECT_EQ((bits(forA[1].l) >> 30) & 1, 1u);         // was down
    EXPECT_NE((bits(forA[0].l) >> 16) & 0xFF, 0u);      // a scan code
    auto downs = messagesOf(host, msg::WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].w, static_cast<std::uintptr_t>('A'));
    EXPECT_EQ(downs[0].l, forA[0].l);
    EXPECT_TRUE(P().UnhookWindowsHookEx(hook));
    EXPECT_FALSE(P().UnhookWindowsHookEx(hook));
}

TEST_F(Conformance, SwallowedKeyNeverReachesTheFocusedWindow) {
    int seenB = 0;
    Handle hook = P().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
        if (code == HC_ACTION && w == 'B') {
            ++seenB;
            // A nonzero result swallows the key, for its press as well as its release.
            return 1;
        }
        return 0;
    }, P().GetCurrentThreadId());
    ASSERT_NE(hook, 0);
    log.clear();
    D().TapKey('B');
    // C is let through as a marker: once its WM_KEYUP arrives, B's messages would have arrived
    // too.
    D().TapKey('C');
    ASSERT_TRUE(D().WaitFor([&] { return seenB >= 2 && countOf(host, msg::WM_KEYUP) >= 1; }, kBound));
    settle();
    for (const auto& m : log) {
        bool key = m.msg == msg::WM_KEYDOWN || m.msg == msg::WM_KEYUP || m.msg == msg::WM_CHAR;
        // WM_CHAR carries a character rather than a key code, so lower-case b has to be checked as
        // well.
        EXPECT_FALSE(key && m.hwnd == host && (m.w == 'B' || m.w == 'b')) << "message " << m.msg;
    }
    EXPECT_EQ(countOf(host, msg::WM_KEYDOWN), 1);  // only C
    P().UnhookWindowsHookEx(hook);
}

TEST_F(Conformance, HookChainCallsTheNewestFirstAndAltSetsTheContextBit) {
    std::vector<std::string> order;
    std::vector<std::intptr_t> cFlags;
    Handle older = 0, newer = 0;
    older = P().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        if (w == 'C') order.push_back("older");
        return P().CallNextHookEx(older, code, w, l);
    }, P().GetCurrentThreadId());
    newer = P().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        if (w == 'C') {
            order.push_back("newer");
            cFlags.push_back(l);
        }
        // The older hook is called before this one decides, so it still runs for keys that end up
        // swallowed.
        std::intptr_t r = P().CallNextHookEx(newer, code, w, l);
        // Alt combinations stay away from the window: a captioned window would start its menu loop.
        return (w == vk::VK_MENU || w == 'C') ? 1 : r;
    }, P().GetCurrentThreadId());
    ASSERT_NE(older, 0);
    ASSERT_NE(newer, 0);
    D().KeyDown(vk::VK_MENU);
    D().TapKey('C');
    D().KeyUp(vk::VK_MENU);
    // Two entries are the press and the release of C, each of which passes through both hooks.
    ASSERT_TRUE(D().WaitFor([&] { return cFlags.size() >= 2; }, kBound));
    EXPECT_EQ(order, (std::vector<std::string>{"newer", "older", "newer", "older"}));
    EXPECT_EQ((static_cast<std::uint32_t>(cFlags[0]) >> 29) & 1, 1u);  // Alt held: context code
    EXPECT_EQ(static_cast<std::uint32_t>(cFlags[1]) >> 31, 1u);
    // Swallowing Alt's messages must not leave the key looking held down.
    EXPECT_EQ(P().GetAsyncKeyState(vk::VK_MENU) & 0x8000, 0);
    P().UnhookWindowsHookEx(newer);
    P().UnhookWindowsHookEx(older);
}

TEST_F(Conformance, AsyncKeyStateFollowsTheKeys) {
    // Bit 0x8000 means down at this moment; the mask drops the other bits. Checking it first
    // proves that Shift starts released.
    EXPECT_EQ(P().GetAsyncKeyState(vk::VK_SHIFT) & 0x8000, 0);
    D().KeyDown(vk::VK_SHIFT);
    EXPECT_NE(P().GetAsyncKeyState(vk::VK_SHIFT) & 0x8000, 0);
    D().KeyUp(vk::VK_SHIFT);
    EXPECT_EQ(P().GetAsyncKeyState(vk::VK_SHIFT) & 0x8000, 0);
}

}  // namespace
}  // namespace vm::conformance
