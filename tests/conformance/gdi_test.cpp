// Conformance: pixels, blits and lines on memory DCs.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

TEST_F(Conformance, SetPixelAndGetPixelRoundTripOnAColourBitmap) {
    Canvas c(P(), 16, 8, rgb(1, 2, 3));
    EXPECT_TRUE(P().SetPixelV(c.dc, 5, 6, rgb(10, 200, 30)));
    EXPECT_EQ(P().GetPixel(c.dc, 5, 6), rgb(10, 200, 30));
    EXPECT_EQ(P().GetPixel(c.dc, 4, 6), rgb(1, 2, 3));
    // One point just past each of the four edges of the 16 by 8 bitmap.
    for (Point p : {Point{16, 0}, Point{0, 8}, Point{-1, 0}, Point{0, -1}}) EXPECT_EQ(P().GetPixel(c.dc, p.x, p.y), CLR_INVALID);
    Size s;
    ASSERT_TRUE(P().GetBitmapSize(c.bmp, s));
    EXPECT_EQ(s, (Size{16, 8}));
}

TEST_F(Conformance, AFreshMemoryDcIsMonochromeAndSoAreBitmapsCompatibleWithIt) {
    Handle screen = P().GetDC(0);
    Handle mem = P().CreateCompatibleDC(screen);
    // Asked for while mem still holds its initial monochrome bitmap, which is what makes the new
    // one monochrome as well.
    Handle mono = P().CreateCompatibleBitmap(mem, 4, 1);
    Handle old = P().SelectObject(mem, mono);
    // Each colour is reduced to black or white: grey 100 turns black and grey 130 white, while the
    // red 200, 10, 10 turns black, so one strong channel is not enough for white.
    P().SetPixelV(mem, 0, 0, rgb(200, 10, 10));
    P().SetPixelV(mem, 1, 0, rgb(100, 100, 100));
    P().SetPixelV(mem, 2, 0, rgb(130, 130, 130));
    EXPECT_EQ(P().GetPixel(mem, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(P().GetPixel(mem, 1, 0), rgb(0, 0, 0));
    EXPECT_EQ(P().GetPixel(mem, 2, 0), rgb(255, 255, 255));
    P().SelectObject(mem, old);
    P().DeleteObject(mono);
    P().DeleteDC(mem);
    P().ReleaseDC(0, screen);
}

TEST_F(Conformance, BitBltCopiesARectangle) {
    Canvas src(P(), 8, 8), dst(P(), 8, 8, rgb(9, 9, 9));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) P().SetPixelV(src.dc, x, y, rgb(x * 20, y * 20, 77));
    // Destination (1, 2) takes source (4, 5), which is rgb(80, 100, 77), and the last one, (3, 3),
    // takes (6, 6). Source and destination offsets differ on both axes, so a mix-up between them
    // changes the colours.
    ASSERT_TRUE(P().BitBlt(dst.dc, 1, 2, 3, 2, src.dc, 4, 5, rop::SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            Color want = inside ? rgb((x - 1 + 4) * 20, (y - 2 + 5) * 20, 77) : rgb(9, 9, 9);
            EXPECT_EQ(P().GetPixel(dst.dc, x, y), want) << x << "," << y;
        }
}

struct StretchCase {
    int srcLen, dstLen;
    std::vector<int> expected;  // per destination pixel: the source value (AND of the source values when shrinking)
};

// Joins the platform fixture with a parameter, so each stretch case runs as a test of its own with
// a new backend.
class Stretch : public Conformance, public ::testing::WithParamInterface<StretchCase> {};

// Source pixels carry red = 10 * index; the default stretch mode (BLACKONWHITE) ANDs the source
// pixels that meet in one destination pixel when shrinking.
TEST_P(Stretch, SamplesLikeGdi) {
    const auto& k = GetParam();
    // The destination has two rows and the stretch goes to the second, leaving the first to show
    // whether anything spills upwards.
    Canvas src(P(), 16, 1), dst(P(), 16, 2);
    for (int x = 0; x < 16; ++x) P().SetPixelV(src.dc, x, 0, rgb(x * 10, 0, 0));
    ASSERT_TRUE(P().StretchBlt(dst.dc, 0, 1, k.dstLen, 1, src.dc, 0, 0, k.srcLen, 1, rop::SRCCOPY));
    for (int x = 0; x < k.dstLen; ++x) EXPECT_EQ(redOf(P().GetPixel(dst.dc, x, 1)), k.expected[static_cast<size_t>(x)]) << x;
    // The pixel right after the stretched run must stay white. This needs dstLen below 16, the
    // canvas width; the longest case uses 10.
    EXPECT_EQ(P().GetPixel(dst.dc, k.dstLen, 1), rgb(255, 255, 255));
    EXPECT_EQ(P().GetPixel(dst.dc, 0, 0), rgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Cases, Stretch,
                         ::testing::Values(StretchCase{3, 7, {0, 0, 10, 10, 10, 20, 20}},
                                           StretchCase{4, 10, {0, 0, 0, 10, 10, 20, 20, 20, 30, 30}},
                                           StretchCase{2, 5, {0, 0, 0, 10, 10}},
                                           StretchCase{4, 4, {0, 10, 20, 30}},
                                           StretchCase{8, 4, {0 & 10, 20 & 30, 40 & 50, 60 & 70}},
                                           StretchCase{6, 4, {0 & 10, 20, 30 & 40, 50}},
                                           StretchCase{10, 3, {0 & 10 & 20, 30 & 40 & 50 & 60, 70 & 80 & 90}}));

TEST_F(Conformance, StretchBltEnlargesInTwoDimensions) {
    Canvas src(P(), 2, 2), dst(P(), 6, 6);
    const Color q[4] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 0)};
    P().SetPixelV(src.dc, 0, 0, q[0]);
    P().SetPixelV(src.dc, 1, 0, q[1]);
    P().SetPixelV(src.dc, 0, 1, q[2]);
    P().SetPixelV(src.dc, 1, 1, q[3]);
    ASSERT_TRUE(P().StretchBlt(dst.dc, 0, 0, 6, 6, src.dc, 0, 0, 2, 2, rop::SRCCOPY));
    // Each source pixel becomes a 3 by 3 block: (4, 2) gives index 0 * 2 + 1, the green one.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(P().GetPixel(dst.dc, x, y), q[(y / 3) * 2 + x / 3]) << x << "," << y;
}

TEST_F(Conformance, FillsAndLinesLeaveTheirRightAndEndPoints) {
    Canvas c(P(), 10, 10);
    const Color ink = rgb(0, 0, 128);
    ASSERT_TRUE(P().FillSolidRect(c.dc, {2, 2, 5, 4}, ink));
    // The right and bottom edges stay unpainted: columns 2 to 4 and rows 2 to 3 make the 6 pixels
    // counted next.
    EXPECT_EQ(c.inkBox(), (Rect{2, 2, 5, 4}));
    EXPECT_EQ(c.inkCount(), 6);
    // Wiped back to white, so the checks below see the two lines alone.
    P().FillSolidRect(c.dc, {0, 0, 10, 10}, rgb(255, 255, 255));
    ASSERT_TRUE(P().DrawLine(c.dc, 1, 7, 6, 7, ink));   // horizontal
    ASSERT_TRUE(P().DrawLine(c.dc, 8, 1, 8, 5, ink));   // vertical
    // The end point is left out, so the horizontal line covers x 1 to 5. The lines do not cross
    // the row or column used to check the other: the vertical one stops at y 4, above row 7.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(P().GetPixel(c.dc, x, 7) == ink, x >= 1 && x < 6) << x;
    for (int y = 0; y < 10; ++y) EXPECT_EQ(P().GetPixel(c.dc, 8, y) == ink, y >= 1 && y < 5) << y;
}

TEST_F(Conformance, SelectObjectReturnsThePreviousBitmap) {
    Handle screen = P().GetDC(0);
    Handle mem = P().CreateCompatibleDC(screen);
    Handle a = P().CreateCompatibleBitmap(screen, 3, 3), b = P().CreateCompatibleBitmap(screen, 5, 2);
    Handle stock = P().SelectObject(mem, a);
    EXPECT_NE(stock, 0);
    EXPECT_EQ(P().SelectObject(mem, b), a);
    // Column 4 exists only in b, which is 5 wide; a is 3 wide, so reading the colour back proves
    // that b is the one selected.
    P().SetPixelV(mem, 4, 1, rgb(3, 4, 5));
    EXPECT_EQ(P().GetPixel(mem, 4, 1), rgb(3, 4, 5));
    // With the stock bitmap back, neither a nor b is held by the DC, and both deletions are
    // expected to succeed.
    EXPECT_EQ(P().SelectObject(mem, stock), b);
    EXPECT_TRUE(P().DeleteObject(a));
    EXPECT_TRUE(P().DeleteObject(b));
    EXPECT_TRUE(P().DeleteDC(mem));
    P().ReleaseDC(0, screen);
}

}  // namespace
}  // namespace vm::conformance
