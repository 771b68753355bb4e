// The offscreen desktop's documented text metrics (native only; see text_metrics.h).
#include <gtest/gtest.h>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {
namespace {

// Pins the exact pixel sizes OffscreenPlatform reports for text and the ink it draws. Each test
// gets its own platform and memory DC; p is declared before dc because dc's initialiser calls p.
// measure() goes through a whole create, select, measure, restore and delete cycle, so one table
// row cannot affect the next. The other tests call the platform directly, on the DC's initial font
// or on a bitmap whose pixels they read back.
class Metrics : public ::testing::Test {
protected:
    OffscreenPlatform p;
    Handle dc = p.CreateCompatibleDC(0);
    Size measure(const char16_t* name, double size, std::u16string_view text, bool bold = false) {
        FontDesc f;
        f.name = name;
        f.sizePoints = size;
        f.bold = bold;
        Handle font = p.CreateFont(f);
        Handle old = p.SelectObject(dc, font);
        Size s;
        p.GetTextExtentPoint32W(dc, text, s);
        // The old font goes back first, so the DC does not hold the font that is about to be
        // deleted.
        p.SelectObject(dc, old);
        p.DeleteObject(font);
        return s;
    }
};

TEST_F(Metrics, TheDocumentedTable) {
    struct Case { const char16_t* font; double size; const char16_t* text; bool bold; Size want; };
    // Widths add up per character: two Marlett characters give 2 * 13 = 26, and the last row gives
    // 6 + 7 = 13.
    const Case cases[] = {
        {u"MS Sans Serif", 8.25, u"Qq", false, {14, 13}},
        {u"MS Sans Serif", 8.25, u"Wg", false, {17, 13}},
        {u"MS Sans Serif", 8.25, u"Hello world again", false, {81, 13}},
        {u"MS Sans Serif", 8.25, u"...", false, {9, 13}},
        {u"MS Sans Serif", 8.0, u"Qq", false, {14, 13}},
        {u"Arial", 8.99, u"Qq", false, {14, 13}},  // any 8..8.99 point font is the 8-point size
        {u"MS Sans Serif", 8.25, u"Qq", true, {16, 13}},  // bold: one more per character
        {u"Tahoma", 9, u"Qq", false, {16, 14}},
        {u"Tahoma", 10, u"Q", false, {9, 16}},
        {u"Marlett", 10, u"4", false, {13, 13}},
        {u"Marlett", 10, u"3a", false, {26, 13}},
        {u"MS Sans Serif", 8.25, u"\u00e9\u4e2d", false, {6 + 7, 13}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.text, k.text + std::u16string_view(k.text).size()));
        EXPECT_EQ(measure(k.font, k.size, k.text, k.bold), k.want);
    }
}

TEST_F(Metrics, AFreshDcUsesTheSystemFontAndEmptyTextMeasuresNothing) {
    EXPECT_EQ(p.GetTextFace(dc), u"System");
    Size s;
    ASSERT_TRUE(p.GetTextExtentPoint32A(dc, "Qq", s));
    EXPECT_EQ(s.cy, 16);
    ASSERT_TRUE(p.GetTextExtentPoint32A(dc, "", s));
    EXPECT_EQ(s, (Size{0, 0}));
    Rect r{5, 5, 5, 5};
    EXPECT_EQ(p.DrawTextA(dc, "", r, dt::DT_CALCRECT | dt::DT_SINGLELINE), 16);  // one empty line
    // Just the bottom edge moves, 5 + 16 = 21; the width stays zero.
    EXPECT_EQ(r, (Rect{5, 5, 5, 21}));
}

TEST_F(Metrics, GlyphsPutInkInsideTheirCellsInTheTextColour) {
    Handle bmp = p.CreateCompatibleBitmap(p.GetDC(0), 60, 20);
    p.SelectObject(dc, bmp);
    p.FillSolidRect(dc, {0, 0, 60, 20}, rgb(255, 255, 255));
    FontDesc f;
    Handle font = p.CreateFont(f);
    p.SelectObject(dc, font);
    p.SetTextColor(dc, rgb(0, 0, 200));
    // Opaque background (the default): the cell is filled with the background colour first.
    ASSERT_TRUE(p.TextOutA(dc, 10, 2, "H"));
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            Color c = p.GetPixel(dc, x, y);
            // The cell starts at (10, 2) and is 7 by 13 pixels, so it covers columns 10 to 16 and
            // rows 2 to 14.
            bool inCell = x >= 10 && x < 17 && y >= 2 && y < 15;
            if (!inCell) EXPECT_EQ(c, rgb(255, 255, 255)) << x << "," << y;
            if (c == rgb(0, 0, 200)) ++ink;
        }
    EXPECT_GT(ink, 10);
}

}  // namespace
}  // namespace vm
