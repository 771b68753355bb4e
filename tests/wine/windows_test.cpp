// Window procedures, default processing, paint validation, observers and properties on the real
// window manager, and the quiet failures on dead or zero handles.
#include <string>
#include <vector>

#include "tests/wine/fixture.h"

namespace vm::test {
namespace {

// The hit test takes its point packed in lParam, y in the high word and x in the low: (20 << 16) |
// 20 is the point 20,20, inside the popups made here.
constexpr std::uint32_t kNcHitTest = 0x0084;
constexpr std::intptr_t kHtClient = 1;

WindowDesc popup(Rect r, WindowProc proc = {}) {
    WindowDesc d;
    d.rect = r;
    d.topmost = true;
    d.proc = std::move(proc);
    return d;
}

TEST_F(Win32Test, PaintIsDeliveredOnceThenTheWindowIsValid) {
    int paints = 0;
    // Answering 0 hands WM_PAINT to default processing, which validates the window. If it stayed
    // invalid, the system would keep sending WM_PAINT and the count would pass 1.
    Handle h = win(popup({10, 10, 60, 40}, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == msg::WM_PAINT) ++paints;
        return std::intptr_t{0};
    }));
    ASSERT_NE(h, 0);
    p().ShowWindow(h, sw::SW_SHOWNA);
    p().UpdateWindow(h);
    input().Advance(100);
    EXPECT_EQ(paints, 1);
    p().InvalidateRect(h);
    input().Advance(50);
    EXPECT_EQ(paints, 2);
}

TEST_F(Win32Test, ZeroResultMeansDefaultProcessingOtherResultsPassThrough) {
    std::vector<std::uint32_t> seen;
    Handle h = win(popup({10, 10, 60, 40}, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        seen.push_back(m);
        // WM_USER + 7 gets the one nonzero answer, which must come back to the sender unchanged;
        // everything else falls through to the default.
        return m == msg::WM_USER + 7 ? std::intptr_t{4242} : std::intptr_t{0};
    }));
    ASSERT_NE(h, 0);
    EXPECT_EQ(p().SendMessage(h, msg::WM_USER + 7, 0, 0), 4242);
    // The procedure answered 0; the default hit test finds the client area.
    EXPECT_EQ(p().SendMessage(h, kNcHitTest, 0, (20 << 16) | 20), kHtClient);
    // WM_CREATE is sent while the window is still being created, so the procedure has to be
    // attached before the creation call returns.
    EXPECT_NE(std::find(seen.begin(), seen.end(), msg::WM_CREATE), seen.end());
    // WM_CLOSE answered 0: the default destroys the window, and WM_DESTROY reaches the procedure.
    p().SendMessage(h, msg::WM_CLOSE, 0, 0);
    EXPECT_FALSE(p().IsWindow(h));
    // WM_NCDESTROY is the last message a window receives; finding it at the end shows that the
    // procedure stayed attached through the whole teardown.
    EXPECT_EQ(seen.back(), msg::WM_NCDESTROY);
    EXPECT_NE(std::find(seen.begin(), seen.end(), msg::WM_DESTROY), seen.end());
}

TEST_F(Win32Test, ProcedureMayDestroyItsOwnWindow) {
    Handle h = 0;
    h = win(popup({10, 10, 60, 40}, [&](Handle self, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        // The window dies inside its own message, so whatever runs after the procedure returns
        // must cope with a handle that is no longer valid.
        if (m == msg::WM_USER) platform().DestroyWindow(self);
        return std::intptr_t{0};
    }));
    EXPECT_EQ(p().SendMessage(h, msg::WM_USER, 0, 0), 0);
    EXPECT_FALSE(p().IsWindow(h));
}

TEST_F(Win32Test, ObserversRunAfterTheProcedureInOrderAndNotForADeadWindow) {
    std::vector<std::string> log;
    Handle h = win(popup({10, 10, 60, 40}, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        // The filter keeps creation, activation and teardown messages out of the log, so it can be
        // compared whole. WM_USER logs as 1024 and WM_CLOSE as 16.
        if (m == msg::WM_USER || m == msg::WM_CLOSE) log.push_back("proc " + std::to_string(m));
        return std::intptr_t{0};
    }));
    ASSERT_TRUE(p().AddMessageObserver(h, 1, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == msg::WM_USER || m == msg::WM_CLOSE) log.push_back("first " + std::to_string(m));
    }));
    ASSERT_TRUE(p().AddMessageObserver(h, 2, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == msg::WM_USER || m == msg::WM_CLOSE) log.push_back("second " + std::to_string(m));
    }));
    p().SendMessage(h, msg::WM_USER, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"proc 1024", "first 1024", "second 1024"}));

    log.clear();
    // The id given to AddMessageObserver is the key for removal; a second removal finds nothing
    // and reports false, while observer 2 keeps running.
    ASSERT_TRUE(p().RemoveMessageObserver(h, 1));
    EXPECT_FALSE(p().RemoveMessageObserver(h, 1));
    p().SendMessage(h, msg::WM_USER, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"proc 1024", "second 1024"}));

    log.clear();
    p().SendMessage(h, msg::WM_CLOSE, 0, 0);  // destroys the window while it is being processed
    // The procedure answers 0, so default processing destroys the window before the observers'
    // turn, and "second 16" must not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"proc 16"}));
    // Observer 2 was never removed by hand; its registration ended with the window.
    EXPECT_FALSE(p().RemoveMessageObserver(h, 2));
}

TEST_F(Win32Test, PropertiesUseWideNames) {
    Handle h = win(popup({10, 10, 60, 40}));
    const std::u16string name = u"Velmora30:ObjectPtr";
    EXPECT_EQ(p().GetProp(h, name), 0);
    ASSERT_TRUE(p().SetProp(h, name, 0x12345678));
    EXPECT_EQ(p().GetProp(h, name), 0x12345678);
    EXPECT_EQ(p().GetProp(h, u"velmora30:objectptr"), 0x12345678);  // atoms ignore case, as Windows does
    // Removal returns the stored value, and a later lookup gives 0, the same answer as for a
    // property that was never set.
    EXPECT_EQ(p().RemoveProp(h, name), 0x12345678);
    EXPECT_EQ(p().GetProp(h, name), 0);
}

// The parameter picks the kind of dead handle: false gives 0, true gives the handle of a window
// created and destroyed just before use.
class DeadHandleTest : public Win32Test, public ::testing::WithParamInterface<bool> {
protected:
    Handle target() {
        if (!GetParam()) return 0;
        Handle h = p().CreateWindowV(popup({10, 10, 60, 40}));
        p().DestroyWindow(h);
        return h;
    }
};

TEST_P(DeadHandleTest, CallsFailQuietly) {
    const Handle h = target();
    EXPECT_FALSE(p().IsWindow(h));
    EXPECT_FALSE(p().IsWindowVisible(h));
    // The rectangles start with nonzero values so that the check proves a failed call clears its
    // output instead of leaving it untouched.
    Rect r{1, 2, 3, 4};
    EXPECT_FALSE(p().GetWindowRect(h, r));
    EXPECT_EQ(r, Rect{});
    Rect c{1, 2, 3, 4};
    EXPECT_FALSE(p().GetClientRect(h, c));
    EXPECT_EQ(c, Rect{});
    EXPECT_FALSE(p().SetProp(h, u"x", 5));
    EXPECT_EQ(p().GetProp(h, u"x"), 0);
    EXPECT_EQ(p().RemoveProp(h, u"x"), 0);
    EXPECT_FALSE(p().AddMessageObserver(h, 1, [](Handle, std::uint32_t, std::uintptr_t, std::intptr_t) {}));
    EXPECT_FALSE(p().RemoveMessageObserver(h, 1));
    EXPECT_EQ(p().SendMessage(h, msg::WM_USER, 0, 0), 0);
    EXPECT_FALSE(p().SetWindowPos(h, 0, 0, 0, 10, 10, swp::SWP_NOZORDER));
    EXPECT_EQ(p().GetParent(h), 0);
    EXPECT_FALSE(p().DestroyWindow(h));
    // Zero is left out because Windows accepts SetTimer without a window: it creates a timer
    // belonging to the thread and returns a new nonzero id.
    if (h) EXPECT_EQ(p().SetTimer(h, 1, 10), 0u);
}

INSTANTIATE_TEST_SUITE_P(Handles, DeadHandleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "destroyed" : "zero"; });

}  // namespace
}  // namespace vm::test
