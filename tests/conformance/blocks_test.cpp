// Conformance: block pixel reads and writes, and partial invalidation with the update rectangle
// a paint is for.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

// On the 12 by 9 canvas of the read test red runs from 1 to 144 and green from 2 to 234, so no two
// pixels share a colour and a swapped axis or a shift by one shows up.
Color patternAt(int x, int y) { return rgb(x * 13 + 1, y * 29 + 2, (x + y) * 7 + 3); }

// A block read gives, pixel for pixel and in row order, what GetPixel gives, CLR_INVALID where the
// block leaves the bitmap.
TEST_F(Conformance, ReadPixelsAnswersAsGetPixelDoes) {
    Canvas c(P(), 12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) P().SetPixelV(c.dc, x, y, patternAt(x, y));
    // In order: the whole bitmap, an inner part, one hanging over the right and bottom edges, one
    // over the left and top edges, and one of zero width.
    const Rect cases[] = {{0, 0, 12, 9}, {3, 2, 7, 8}, {10, 7, 14, 11}, {-2, -1, 2, 3}, {5, 5, 5, 9}};
    for (const Rect& r : cases) {
        SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << " - " << r.right << "," << r.bottom);
        std::vector<Color> block;
        ASSERT_TRUE(P().ReadPixels(c.dc, r, block));
        // The block keeps its full size even where it leaves the bitmap: {10, 7, 14, 11} still
        // yields 16 entries, though just 4 of them lie on the canvas. The zero-width case must
        // yield none.
        ASSERT_EQ(block.size(), static_cast<std::size_t>(std::max(r.width(), 0) * r.height()));
        // The index counts from the block's own corner: in {3, 2, 7, 8} the pixel (4, 3) is entry
        // 1 * 4 + 1 = 5.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                EXPECT_EQ(block[static_cast<std::size_t>(y - r.top) * r.width() + (x - r.left)], P().GetPixel(c.dc, x, y))
                    << x << "," << y;
    }
    // Filled beforehand, so that the check below proves a failed read empties the vector and does
    // not just leave it alone.
    std::vector<Color> dead{1, 2, 3};
    EXPECT_FALSE(P().ReadPixels(0, Rect{0, 0, 2, 2}, dead));
    EXPECT_TRUE(dead.empty());
}

// A block write lands where SetPixelV would put each pixel, clipped at the bitmap's edges, and
// leaves the rest alone.
TEST_F(Conformance, WritePixelsPutsEachPixelAsSetPixelDoes) {
    const Rect cases[] = {{2, 1, 6, 4}, {9, 6, 14, 11}, {-3, -2, 2, 2}};
    for (const Rect& r : cases) {
        SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << " - " << r.right << "," << r.bottom);
        // A new canvas for each case keeps the background at one known colour, so a stray write
        // from this case cannot hide behind an earlier one.
        Canvas c(P(), 12, 9, rgb(5, 6, 7));
        std::vector<Color> block;
        // Colours are supplied for the clipped pixels too, because the block is indexed by the
        // full rectangle. The offset of 20 keeps the pattern's arguments positive: the leftmost
        // column, -3, becomes 17.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) block.push_back(patternAt(x + 20, y + 20));
        ASSERT_TRUE(P().WritePixels(c.dc, r, block));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = r.contains(Point{x, y});
                EXPECT_EQ(P().GetPixel(c.dc, x, y), inside ? patternAt(x + 20, y + 20) : rgb(5, 6, 7)) << x << "," << y;
            }
    }
    Canvas c(P(), 4, 4);
    // The rectangle needs 2 * 2 = 4 colours and gets 3, so the write must be refused.
    EXPECT_FALSE(P().WritePixels(c.dc, Rect{0, 0, 2, 2}, std::vector<Color>(3))) << "too few colours";
    EXPECT_FALSE(P().WritePixels(0, Rect{0, 0, 1, 1}, std::vector<Color>(1)));
}

// The screen read in a block: a shown window's pixels, and CLR_INVALID off the screen.
TEST_F(Conformance, ReadPixelsOfTheScreenSeesAShownWindow) {
    const Color colour = rgb(40, 160, 220);
    bool painted = false;
    WindowDesc d;
    d.topmost = true;
    d.rect = {300, 200, 340, 230};
    d.proc = [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) {
            Handle dc = P().GetDC(h);
            P().FillSolidRect(dc, {0, 0, 40, 30}, colour);
            P().ReleaseDC(h, dc);
            // Set only after the fill and the release, so the wait below cannot end before the
            // drawing calls have been made.
            painted = true;
        }
        return 0;
    };
    Handle popup = P().CreateWindowV(d);
    ASSERT_NE(popup, 0);
    // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call
    // just shows the window on top without activating it.
    P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 0, 0,
                     swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    ASSERT_TRUE(D().WaitFor([&] { return painted; }, kBound));
    Handle screen = P().GetDC(0);
    // Having handled WM_PAINT does not prove that the screen already shows the result, so one
    // pixel inside the window is polled before the block is read.
    ASSERT_TRUE(D().WaitFor([&] { return P().GetPixel(screen, 310, 210) == colour; }, kBound));
    std::vector<Color> block;
    // The block reaches 5 pixels beyond the window on each side, 50 by 40 in all, so it holds both
    // window pixels of known colour and surroundings that can only be compared with GetPixel.
    ASSERT_TRUE(P().ReadPixels(screen, Rect{295, 195, 345, 235}, block));
    ASSERT_EQ(block.size(), 50u * 40u);
    for (int y = 195; y < 235; ++y)
        for (int x = 295; x < 345; ++x) {
            const Color got = block[static_cast<std::size_t>(y - 195) * 50 + (x - 295)];
            if (x >= 300 && x < 340 && y >= 200 && y < 230) EXPECT_EQ(got, colour) << x << "," << y;
            else EXPECT_EQ(got, P().GetPixel(screen, x, y)) << x << "," << y;
        }
    const int W = P().ScreenWidth(), H = P().ScreenHeight();
    // Three columns by two rows at the bottom right corner: entries 0 and 1 are the last two
    // pixels of the last screen row, entry 2 lies past the right edge, and 3 to 5 lie below the
    // screen.
    ASSERT_TRUE(P().ReadPixels(screen, Rect{W - 2, H - 1, W + 1, H + 1}, block));
    ASSERT_EQ(block.size(), 6u);
    EXPECT_NE(block[0], CLR_INVALID);
    EXPECT_NE(block[1], CLR_INVALID);
    for (int i : {2, 3, 4, 5}) EXPECT_EQ(block[static_cast<std::size_t>(i)], CLR_INVALID) << i;
    P().ReleaseDC(0, screen);
    P().DestroyWindow(popup);
}

// A part invalidated asks for a paint whose update rectangle covers that part and no more; two
// parts paint as their bounding rectangle; the whole client area answers the whole.
TEST_F(Conformance, PartialInvalidationReportsItsRectangleInThePaint) {
    std::vector<Rect> updates;
    WindowDesc d;
    d.topmost = true;
    d.rect = {100, 100, 200, 180};
    d.proc = [&](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) {
            // The rectangle has to be read while the paint is being handled; once it is over
            // nothing is pending, as the check after the first paint confirms.
            Rect u;
            P().GetUpdateRect(h, u);
            updates.push_back(u);
        }
        return 0;
    };
    Handle popup = P().CreateWindowV(d);
    ASSERT_NE(popup, 0);
    P().SetWindowPos(popup, swp::HWND_TOPMOST, 0, 0, 0, 0,
                     swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    ASSERT_TRUE(D().WaitFor([&] { return !updates.empty(); }, kBound));
    // Gives any further paint the time to arrive, so that the counts taken below start from a
    // quiet window.
    settle();
    EXPECT_EQ(updates.back(), (Rect{0, 0, 100, 80})) << "the first paint is for all of it";
    Rect none;
    EXPECT_FALSE(P().GetUpdateRect(popup, none)) << "nothing pending after the paint";
    EXPECT_EQ(none, Rect{});

    struct Case {
        const char* what;
        std::vector<Rect> parts;
        Rect want;
    } cases[] = {
        {"one band", {{0, 20, 100, 35}}, {0, 20, 100, 35}},
        {"two bands", {{0, 10, 100, 20}, {0, 50, 100, 61}}, {0, 10, 100, 61}},
        {"clipped to the client area", {{90, 70, 130, 95}}, {90, 70, 100, 80}},
        {"the whole", {{0, 0, 100, 80}}, {0, 0, 100, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = updates.size();
        // The parts pile up without a paint in between. For the two bands the pending area runs
        // from 10 to 61, taking in the untouched rows 20 to 49.
        for (const Rect& r : c.parts) ASSERT_TRUE(P().InvalidateRect(popup, r));
        Rect pending;
        EXPECT_TRUE(P().GetUpdateRect(popup, pending));
        EXPECT_EQ(pending, c.want) << "pending before the paint";
        // UpdateWindow delivers the paint before it returns, so exactly one new entry can be
        // expected without pumping messages.
        P().UpdateWindow(popup);
        ASSERT_EQ(updates.size(), before + 1);
        EXPECT_EQ(updates.back(), c.want);
    }
    // An empty rectangle asks for nothing; the whole-window call still means all of it.
    const std::size_t before = updates.size();
    EXPECT_TRUE(P().InvalidateRect(popup, Rect{10, 10, 10, 30}));
    settle();
    EXPECT_EQ(updates.size(), before);
    // The small part is followed by a whole-window request before any paint: the two must merge
    // into one paint of the full 100 by 80.
    P().InvalidateRect(popup, Rect{0, 0, 10, 10});
    P().InvalidateRect(popup);
    P().UpdateWindow(popup);
    ASSERT_EQ(updates.size(), before + 1);
    EXPECT_EQ(updates.back(), (Rect{0, 0, 100, 80}));
    EXPECT_FALSE(P().InvalidateRect(0x7FFF0000, Rect{0, 0, 1, 1}));
    P().DestroyWindow(popup);
}

}  // namespace
}  // namespace vm::conformance
