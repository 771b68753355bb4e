// Conformance: pixels moved inside a memory DC (ScrollDC) and inside a shown window
// (ScrollWindowEx), with what the window's move leaves to be painted.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

Color patternAt(int x, int y) { return rgb(x * 13 + 1, y * 29 + 2, (x + y) * 7 + 3); }

// Where a pixel's colour comes from after a move of scroll by (dx, dy) clipped to clip on a
// surface of w x h: from p - d when p lies in clip and p - d in scroll and clip (both on the
// surface), else from p itself.
Point sourceOf(Point p, int dx, int dy, const Rect& scroll, const Rect& clip, int w, int h) {
    const Rect all{0, 0, w, h};
    const Point from{p.x - dx, p.y - dy};
    if (clip.contains(p) && all.contains(p) && scroll.contains(from) && clip.contains(from) && all.contains(from))
        return from;
    return p;
}

struct Move {
    const char* what;
    int dx, dy;
    Rect scroll, clip;
};

TEST_F(Conformance, ScrollDcMovesPixelsInsideTheClipAndLeavesTheUncoveredOnesAlone) {
    const Move cases[] = {
        {"a band up by three rows", 0, -3, {0, 2, 12, 9}, {0, 2, 12, 9}},
        {"a band down by two rows, inside the border", 0, 2, {1, 1, 11, 8}, {1, 1, 11, 8}},
        {"right and down", 2, 1, {0, 0, 12, 9}, {0, 0, 12, 9}},
        {"a clip smaller than the scroll", 0, -2, {0, 0, 12, 9}, {3, 1, 9, 6}},
        {"a scroll partly off the bitmap", 0, 3, {-2, -4, 14, 6}, {0, 0, 12, 9}},
    };
    for (const Move& m : cases) {
        SCOPED_TRACE(m.what);
        Canvas c(P(), 12, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) P().SetPixelV(c.dc, x, y, patternAt(x, y));
        ASSERT_TRUE(P().ScrollDC(c.dc, m.dx, m.dy, m.scroll, m.clip));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const Point s = sourceOf(Point{x, y}, m.dx, m.dy, m.scroll, m.clip, 12, 9);
                EXPECT_EQ(P().GetPixel(c.dc, x, y), patternAt(s.x, s.y)) << x << "," << y;
            }
    }
    EXPECT_FALSE(P().ScrollDC(0, 0, 1, Rect{0, 0, 2, 2}, Rect{0, 0, 2, 2}));
}

// The window's shown pixels move as a DC's do; the uncovered rows are pending afterwards, and
// so is what was pending before, at its new place.
TEST_F(Conformance, ScrollWindowExMovesTheShownPixelsAndAsksForTheUncoveredPart) {
    constexpr int W = 100, H = 80;
    bool firstPaint = true;
    std::vector<Rect> updates;
    WindowDesc d;
    d.topmost = true;
    d.rect = {120, 90, 120 + W, 90 + H};
    d.proc = [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m != msg::WM_PAINT) return 0;
        Rect u;
        P().GetUpdateRect(h, u);
        updates.push_back(u);
        // Only the first paint draws: later ones must not hide what the moves did.
        if (firstPaint) {
            std::vector<Color> px;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) px.push_back(patternAt(x, y));
            Handle dc = P().GetDC(h);
            P().WritePixels(dc, Rect{0, 0, W, H}, px);
            P().ReleaseDC(h, dc);
            firstPaint = false;
        }
        return 0;
    };
    Handle popup = P().CreateWindowV(d);
    ASSERT_NE(popup, 0);
    P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 0, 0,
                     swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    ASSERT_TRUE(D().WaitFor([&] { return !firstPaint; }, kBound));
    settle();
    Rect none;
    ASSERT_FALSE(P().GetUpdateRect(popup, none));

    auto shown = [&] {
        std::vector<Color> px;
        Handle dc = P().GetDC(popup);
        P().ReadPixels(dc, Rect{0, 0, W, H}, px);
        P().ReleaseDC(popup, dc);
        return px;
    };
    std::vector<Color> before = shown();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(W * H));
    ASSERT_EQ(before[static_cast<std::size_t>(37 * W + 21)], patternAt(21, 37));

    struct Case {
        Move move;
        Rect pendingBefore;  // empty: nothing
        Rect pendingAfter;
    } cases[] = {
        // Up by 10 inside rows 10..69: rows 60..69 uncovered; the band pending at 40..44 also asks
        // for 30..34, where its stale pixels went.
        {{"up, with a band pending", 0, -10, {0, 10, W, 70}, {0, 10, W, 70}}, {0, 40, W, 45}, {0, 30, W, 70}},
        // Down by 6 inside the border columns, nothing pending: only the uncovered rows.
        {{"down, nothing pending", 0, 6, {1, 5, W - 1, 75}, {1, 5, W - 1, 75}}, {}, {1, 5, W - 1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move.what);
        if (!isEmptyRect(c.pendingBefore)) ASSERT_TRUE(P().InvalidateRect(popup, c.pendingBefore));
        ASSERT_TRUE(P().ScrollWindowEx(popup, c.move.dx, c.move.dy, c.move.scroll, c.move.clip));
        const std::vector<Color> after = shown();
        ASSERT_EQ(after.size(), before.size());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Point s = sourceOf(Point{x, y}, c.move.dx, c.move.dy, c.move.scroll, c.move.clip, W, H);
                // Uncovered pixels show whatever the system left there until they are painted.
                const bool uncovered = c.move.scroll.contains(Point{x, y}) && s == Point{x, y};
                if (uncovered) continue;
                ASSERT_EQ(after[static_cast<std::size_t>(y * W + x)], before[static_cast<std::size_t>(s.y * W + s.x)])
                    << x << "," << y;
            }
        Rect pending;
        EXPECT_TRUE(P().GetUpdateRect(popup, pending));
        EXPECT_EQ(pending, c.pendingAfter);
        const std::size_t paints = updates.size();
        P().UpdateWindow(popup);
        ASSERT_EQ(updates.size(), paints + 1);
        EXPECT_EQ(updates.back(), c.pendingAfter);
        before = shown();
    }
    EXPECT_FALSE(P().ScrollWindowEx(0x7FFF0000, 0, 1, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}));
    P().DestroyWindow(popup);
}

}  // namespace
}  // namespace vm::conformance
