// The base image of a level, pixel by pixel where no text lies: border, background, icon
// column, check box and tick, separator, and the shadow over a patterned desktop, for all nine
// looks, both directions, with and without shadows.
#include "paint_fixture.h"

#include "presentation/shadows.h"
#include "tests/support/margin_strips.h"

namespace vm::testing {
namespace {

Color strip(int t, int x) { return marginStripColor(t, x); }

// One way of opening a level. `wantPlacedLeft` is the expected side, checked against the built
// level because the right border and the right shadow both depend on it.
struct Direction {
    const char* name;
    bool rtl, shadows;
    float x;  // twips; right to left, 0 opens flush right and 9000 opens to the left
    bool wantPlacedLeft;
};
// Only the rows starting at 9000 twips expect a level placed to the left, so both right-to-left
// positions are covered, each with and without shadows.
const Direction kDirections[] = {
    {"ltr shadows", false, true, 1500, false},      {"ltr flat", false, false, 1500, false},
    {"rtl shadows", true, true, 0, false},          {"rtl flat", true, false, 0, false},
    {"rtl placed left shadows", true, true, 9000, true}, {"rtl placed left flat", true, false, 9000, true},
};

// Builds a level for each of the six directions in all nine looks. The expected coordinates are
// derived from the level's size and the border lines `B` and `R`, so a wrong border position makes
// many later checks fail as well.
TEST_F(PaintTest, BaseImageOfEveryLook) {
    for (const Direction& d : kDirections)
        for (int s = 0; s < 3; ++s)
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(::testing::Message() << d.name << " style " << s << " theme " << t);
                for (Form* f : loadedForms()) f->Unload();  // the screen under the next level is the desktop
                Level l = build(s, t, d.rtl, d.shadows, sampleItems(), d.x);
                ASSERT_NE(l.hwnd, 0);
                // Shadows make the level four rows taller: the bottom border is then row 75 - 4 =
                // 71, against 71 - 1 = 70 without them.
                ASSERT_EQ(l.H, d.shadows ? 75 : 71);
                EXPECT_EQ(l.placedLeft, d.wantPlacedLeft);
                const int W = l.W, H = l.H, c = 24;
                const int B = d.shadows ? H - 4 : H - 1;
                // The right shadow takes the last three columns, which puts the border on `W - 4`.
                // A level placed left has no right shadow, so its border is on `W - 1` even though
                // the bottom shadow is still there.
                const int R = (d.shadows && !l.placedLeft) ? W - 4 : W - 1;
                const Color border = MenuBorderColor(s, t).color(), back = MenuBackColor(s, t).color();

                for (auto [x, y] : {std::pair{0, 0}, {R, 0}, {0, B}, {R, B}, {R / 2, 0}, {R / 2, B}, {0, B / 2}, {R, B / 2}})
                    EXPECT_EQ(px(l, x, y), border) << "border at " << x << "," << y;
                // Row 1 is plain background in every look, even at the right edge where a
                // right-to-left icon column lies: the column starts on row 2.
                EXPECT_EQ(px(l, R / 2, 1), back);
                EXPECT_EQ(px(l, R - 1, 1), back);
                EXPECT_EQ(px(l, R / 2, B - 1), back);

                // Icon column.
                const int x0 = d.rtl ? R - c : 1;
                if (s == tsMS2003) {
                    // The strip keeps its left-to-right order in both directions. Right to left it
                    // moves to columns `R - 24` to `R - 1` but is not mirrored.
                    for (int x = 0; x < 24; ++x) {
                        EXPECT_EQ(px(l, x0 + x, 2), strip(t, x)) << "strip x " << x;
                        EXPECT_EQ(px(l, x0 + x, B - 2), strip(t, x)) << "strip x " << x;
                    }
                    EXPECT_EQ(px(l, x0 + 5, B - 1), back) << "strip ends a row above the border";
                    EXPECT_EQ(px(l, d.rtl ? x0 - 1 : x0 + 24, 2), back);
                } else if (s == tsMSNet) {
                    const Color face = ThemeFaceColor(t).color();
                    // This band is one pixel wider than the strip: columns 1 to 25 left to right,
                    // `R - 25` to `R - 1` right to left. It also reaches row `B - 1`, where the
                    // strip has already ended.
                    const int l0 = d.rtl ? R - c - 1 : 1, r0 = d.rtl ? R - 1 : c + 1;
                    for (auto [x, y] : {std::pair{l0, 2}, {r0, 2}, {l0, B - 1}, {r0, B - 1}})
                        EXPECT_EQ(px(l, x, y), face) << "band at " << x << "," << y;
                    EXPECT_EQ(px(l, d.rtl ? l0 - 1 : r0 + 1, 2), back);
                } else {
                    // The remaining style has no icon column, so the background shows next to both
                    // side borders.
                    EXPECT_EQ(px(l, 1, 2), back);
                    EXPECT_EQ(px(l, R - 1, 2), back);
                }

                // Check box and tick of the first (checked) item: yi = 13, an empty icon cell.
                int xc = 13;
                // Measured from the border, the centre is `R - 12` both flat and with a right
                // shadow (`W - 13` and `W - 16`). Placed left with shadows it is `W - 12`, which
                // is `R - 11`, one pixel nearer the border.
                if (d.rtl) xc = d.shadows ? (l.placedLeft ? W - 12 : W - 16) : W - 13;
                const int xi = xc;
                const Color frame = CheckFrameColor(s, t).color(), fill = CheckFillColor(s, t).color();
                // (The tick covers part of the frame: these are the pixels it leaves.)
                for (auto [x, y] : {std::pair{xi - 2, 10}, {xi + 1, 10}, {xi - 2, 12}, {xi + 1, 14}, {xi - 1, 10}})
                    EXPECT_EQ(px(l, x, y), frame) << "check frame at " << x << "," << y;
                EXPECT_EQ(px(l, xi - 1, 11), fill);
                EXPECT_EQ(px(l, xi - 1, 12), fill);
                EXPECT_NE(px(l, xi - 3, 12), fill) << "the box is four pixels wide";
                EXPECT_NE(px(l, xi + 2, 12), frame);
                // The tick is black in every look and lies over the box, which is why the frame
                // checks above avoid its pixels.
                for (Point p : tickPixels(xi, xi, 13, 13)) EXPECT_EQ(px(l, p.x, p.y), rgb(0, 0, 0)) << p.x << "," << p.y;

                // Separator: at T - D with shadows, at T without.
                const int ys = d.shadows ? 24 : 29;
                const Color sep = SeparatorColor(s, t).color();
                const int sl = d.rtl ? 4 : c + 4;
                // `sr` is exclusive: the last drawn pixel is `sr - 1`. Left to right without
                // shadows that is `W - 2`, touching the border; with shadows it is `W - 8`,
                // leaving three background pixels before the border on `W - 4`.
                const int sr = d.rtl ? (d.shadows ? W - (c + 7) : W - (c + 1)) : (d.shadows ? W - 7 : W - 1);
                EXPECT_EQ(px(l, sl, ys), sep);
                EXPECT_EQ(px(l, (sl + sr) / 2, ys), sep);
                EXPECT_EQ(px(l, sr - 1, ys), sep);
                EXPECT_NE(px(l, sl - 1, ys), sep);
                if (d.shadows && !d.rtl) EXPECT_EQ(px(l, sr, ys), back) << "the line's end pixel is not drawn";
                // The row used by the other shadow setting must be empty, so a line drawn at the
                // wrong height is caught.
                EXPECT_NE(px(l, sl, d.shadows ? 29 : 24), sep);

                // Shadow: the screen under the margins, darkened by level.
                if (!d.shadows) continue;
                // Turns a pixel of the level into screen coordinates and reads the desktop there.
                // This matches what the shadow darkened only because the earlier levels were
                // unloaded first.
                auto under = [&](int x, int y) { return desktopAt(l.screen.left + x, l.screen.top + y); };
                if (!l.placedLeft) {
                    // The level index grows outwards from the border. The top three rows keep the
                    // bare screen colour, and the loop stops before the last three rows, which
                    // belong to the bottom shadow.
                    for (int i = 0; i < 3; ++i)
                        for (int y = 0; y < H - 3; ++y) {
                            const RGBTriple q = MenuShadowShade(s, t, i);
                            const Color want = y <= 2 ? under(W - 3 + i, y) : DarkenPixel(under(W - 3 + i, y), q.r, q.g, q.b);
                            ASSERT_EQ(px(l, W - 3 + i, y), want) << "right shadow " << i << "," << y;
                        }
                } else {
                    EXPECT_EQ(px(l, W - 1, 10), border) << "placed left: no right shadow, border on the last column";
                }
                // The bottom shadow spans the full width, including the right corner, and leaves
                // its first three columns unshaded. Here the level index grows downwards.
                for (int j = 0; j < 3; ++j)
                    for (int x = 0; x < W; ++x) {
                        const RGBTriple q = MenuShadowShade(s, t, j);
                        const Color want = x <= 2 ? under(x, H - 3 + j) : DarkenPixel(under(x, H - 3 + j), q.r, q.g, q.b);
                        ASSERT_EQ(px(l, x, H - 3 + j), want) << "bottom shadow " << x << "," << j;
                    }
            }
}

// The 24 strip colours must fill 28 columns, so some repeat. The first and last columns must match
// the strip's ends; in between any strip colour passes, which rules out blended colours but does
// not fix which ones repeat.
TEST_F(PaintTest, IconColumnStretchesTheStripToItsWidth) {
    ShowLevelState st = state(tsMS2003, XPOlive, false, false);
    st.look.imageWidth = 20;  // column 28
    st.look.imageHeight = 16;
    st.look.icons.hIML = desk.ImageListCreate(20, 16, 1);
    Level l = build(st, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(st.look.iconColumnWidth, 28);
    EXPECT_EQ(px(l, 1, 2), strip(XPOlive, 0));
    EXPECT_EQ(px(l, 28, 2), strip(XPOlive, 23));
    EXPECT_EQ(px(l, 29, 2), MenuBackColor(tsMS2003, XPOlive).color());
    for (int x = 1; x <= 28; ++x) {
        bool fromStrip = false;
        for (int k = 0; k < 24; ++k) fromStrip |= px(l, x, 2) == strip(XPOlive, k);
        EXPECT_TRUE(fromStrip) << "column " << x;
    }
    desk.ImageListDestroy(st.look.icons.hIML);
}

TEST_F(PaintTest, UniformScreenGivesClampedShades) {
    // Set before the level is built, since the shadow is computed from the screen beneath it.
    desk.setDesktopPattern([](int, int) { return rgb(100, 200, 30); });
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    // level 0 of XPBlue is 217, 225, 249: each channel loses 255 - shade, never below 0.
    EXPECT_EQ(px(l, l.W - 3, 10), rgb(100 - 38, 200 - 30, 30 - 6));
    // Level 2 takes 19, 15 and 3 from the channels, giving 81, 185, 27.
    EXPECT_EQ(px(l, l.W - 1, 10), rgb(100 - 19, 200 - 15, 30 - 3));
    EXPECT_EQ(px(l, l.W - 3, 1), rgb(100, 200, 30));
    EXPECT_EQ(px(l, 2, l.H - 1), rgb(100, 200, 30));
    // Counted as a right-shadow column this pixel would be level 0 and read 62, 170, 24; as the
    // last bottom row it is level 2.
    EXPECT_EQ(px(l, l.W - 3, l.H - 1), rgb(81, 185, 27)) << "the corner follows the bottom shadow's row level";
    EXPECT_EQ(DarkenPixel(rgb(255, 255, 255), 195, 195, 195), rgb(195, 195, 195));
    // Level 0 would take 38, 30 and 6 from black, so each channel stops at zero instead of
    // wrapping round.
    EXPECT_EQ(DarkenPixel(rgb(0, 0, 0), 217, 225, 249), rgb(0, 0, 0));
}

TEST_F(PaintTest, ToolTipShadowIsThreeWideAndFourHigh) {
    auto f = std::make_shared<Form>();
    f->Load();
    // At 15 twips a pixel, this is a form of 60 by 30 pixels at (100, 200).
    f->Move(15 * 100, 15 * 200, 15 * 60, 15 * 30);
    f->SetBackColor(rgb(255, 255, 255));
    FormCanvas canvas(*f);
    // A grey of 250 can be told apart from the form's own white of 255, so the unshaded ends of
    // the shadow prove that the screen was copied there.
    desk.setDesktopPattern([](int, int) { return rgb(250, 250, 250); });
    DrawToolTipShadowRight(canvas);
    DrawToolTipShadowBottom(canvas);
    auto at = [&](int x, int y) { return desk.GetPixel(f->hDC(), x, y); };
    const int W = f->ScaleWidth(), H = f->ScaleHeight();
    // The right shadow uses the first three levels, the bottom one all four. For example, level 0
    // gives 250 - (255 - 142) = 137.
    const int shade[4] = {142, 171, 212, 241};
    for (int i = 0; i < 3; ++i) {
        const int v = std::max(0, 250 - (255 - shade[i]));
        EXPECT_EQ(at(W - 3 + i, 10), rgb(v, v, v)) << i;
        EXPECT_EQ(at(W - 3 + i, 2), rgb(250, 250, 250)) << i;
    }
    for (int j = 0; j < 4; ++j) {
        const int v = std::max(0, 250 - (255 - shade[j]));
        EXPECT_EQ(at(10, H - 4 + j), rgb(v, v, v)) << j;
        EXPECT_EQ(at(2, H - 4 + j), rgb(250, 250, 250)) << j;
    }
    // The pixels just inside each shadow must still be the form's white, which fixes the depth at
    // four rows and the width at three columns.
    EXPECT_EQ(at(10, H - 5), rgb(255, 255, 255));
    EXPECT_EQ(at(W - 4, 10), rgb(255, 255, 255));
    f->Unload();
}

TEST_F(PaintTest, ShadowOffTheScreenReadsWhite) {
    // A level pushed past the bottom-left corner: nothing flush-moves it left or down.
    ShowLevelState st = state(tsMSNet, XPBlue, false, true);
    Level l = build(st, sampleItems(), -600, 0);
    ASSERT_NE(l.hwnd, 0);
    ASSERT_LT(l.screen.left, 0);
    // Bottom row, a column left of the screen: white darkened by level 2 (225).
    EXPECT_EQ(px(l, 5, l.H - 1), rgb(225, 225, 225));
}

}  // namespace
}  // namespace vm::testing
