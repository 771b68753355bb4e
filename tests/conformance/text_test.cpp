// Conformance: fonts, text extents and DrawText.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

// Pins down how a platform measures and draws text, mostly by checking one call against another
// instead of against stored pictures. A test selects a font into a small Canvas, takes text sizes
// through extent or calcWidth, and compares them with DrawText results or with the pixels that
// were inked. Fonts made by the fixture are collected and deleted in TearDown. By then the test's
// Canvas objects have gone out of scope, so a test may end with its font still selected.
class Text : public Conformance {
protected:
    Handle font(const char16_t* name, double size) {
        FontDesc f;
        f.name = name;
        f.sizePoints = size;
        // Marlett is a symbol font, so it is requested with the symbol character set. The
        // string_view makes this a comparison of text, not of pointers.
        if (std::u16string_view(name) == u"Marlett") f.charset = SYMBOL_CHARSET;
        Handle h = P().CreateFont(f);
        fonts.push_back(h);
        return h;
    }
    void TearDown() override {
        for (Handle f : fonts) P().DeleteObject(f);
        // The base class goes last, because deleting the fonts still needs its platform.
        Conformance::TearDown();
    }
    Size extent(Handle dc, std::u16string_view s) {
        Size z;
        EXPECT_TRUE(P().GetTextExtentPoint32W(dc, s, z));
        return z;
    }
    // Measures one line without drawing it: DT_CALCRECT makes DrawText write the needed size into
    // r. The starting width matters for the ellipsis formats, which cut the text to fit it; the
    // other callers leave it at 0.
    int calcWidth(Handle dc, std::u16string_view s, std::uint32_t flags, int width = 0) {
        Rect r{0, 0, width, 0};
        P().DrawTextW(dc, s, r, flags | dt::DT_CALCRECT | dt::DT_SINGLELINE);
        return r.right - r.left;
    }
    std::vector<Handle> fonts;
};

TEST_F(Text, TheItemFontsHaveTheirFixedHeights) {
    Canvas c(P(), 8, 8);
    struct Case { const char16_t* name; double size; const char16_t* text; int height; };
    // The height belongs to the font's cell and not to the letters, so "Qq" with descenders and
    // "Wg" must both give 13.
    const Case cases[] = {{u"MS Sans Serif", 8.25, u"Qq", 13}, {u"MS Sans Serif", 8.25, u"Wg", 13},
                          {u"Tahoma", 9, u"Qq", 14}};
    for (const auto& k : cases) {
        // Copies each UTF-16 unit into one char for the trace, which works because the names are
        // plain ASCII.
        SCOPED_TRACE(std::string(k.name, k.name + std::u16string_view(k.name).size()));
        Handle old = P().SelectObject(c.dc, font(k.name, k.size));
        EXPECT_EQ(extent(c.dc, k.text).cy, k.height);
        EXPECT_GT(extent(c.dc, k.text).cx, 0);
        EXPECT_EQ(P().GetTextFace(c.dc), std::u16string(k.name));
        // Puts the previous font back so that the next round starts from the same state.
        P().SelectObject(c.dc, old);
    }
}

TEST_F(Text, WidthsDependOnTheCharacters) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    EXPECT_LT(extent(c.dc, u"iii").cx, extent(c.dc, u"WWW").cx);
    // Widths must add up across the join of "ab" and "cd", so no kerning may apply between b and
    // c.
    EXPECT_EQ(extent(c.dc, u"ab").cx + extent(c.dc, u"cd").cx, extent(c.dc, u"abcd").cx);
    Size a, w;
    ASSERT_TRUE(P().GetTextExtentPoint32A(c.dc, "Hello world", a));
    ASSERT_TRUE(P().GetTextExtentPoint32W(c.dc, u"Hello world", w));
    EXPECT_EQ(a, w);
}

TEST_F(Text, MarlettArrowsHaveOneFixedWidth) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"Marlett", 10));
    EXPECT_EQ(P().GetTextFace(c.dc), u"Marlett");
    Size four = extent(c.dc, u"4"), three = extent(c.dc, u"3");
    EXPECT_EQ(four, three);
    // At 96 dots per inch 10 points come to 13.3 pixels, and both arrow characters are expected to
    // be 13 wide.
    EXPECT_EQ(four.cx, 13);
}

// A face the system lacks (Marlett in a Wine prefix without marlett.ttf): the mapper gives the
// font another face and GetTextFace names that one, which is how the control sees that its
// arrows cannot be drawn as glyphs.
TEST_F(Text, AFaceTheSystemLacksIsReportedAsTheFaceTheMapperGave) {
    Canvas c(P(), 8, 8);
    struct Case {
        const char16_t* name;
        int charset;
    } cases[] = {{u"Velmora Absent Face", DEFAULT_CHARSET}, {u"Velmora Absent Symbols", SYMBOL_CHARSET}};
    for (const Case& k : cases) {
        // Built by hand because font() picks the character set from the name, while here each case
        // brings its own. The handle still goes into fonts for TearDown to delete.
        FontDesc f;
        f.name = k.name;
        f.sizePoints = 10;
        f.charset = k.charset;
        const Handle h = P().CreateFont(f);
        // An unknown face is no reason for creation to fail; the substitution shows only once the
        // font is selected and asked for its name.
        ASSERT_NE(h, 0);
        fonts.push_back(h);
        const Handle old = P().SelectObject(c.dc, h);
        const std::u16string face = P().GetTextFace(c.dc);
        EXPECT_FALSE(face.empty());
        EXPECT_NE(face, std::u16string(k.name));
        EXPECT_GT(extent(c.dc, u"4").cx, 0) << "text still measures in the face given";
        P().SelectObject(c.dc, old);
    }
}

TEST_F(Text, ExtentsAgreeWithDrawTextCalcRect) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    for (const char16_t* s : {u"Qq", u"Wg", u"Open...", u"Ctrl+S", u"Hello world again", u"a&b"}) {
        SCOPED_TRACE(std::string(s, s + std::u16string_view(s).size()));
        Size e = extent(c.dc, s);
        // The rectangle starts with no size at (10, 20), so the result shows that the corner stays
        // put and that right and bottom grow by exactly the text extent.
        Rect r{10, 20, 10, 20};
        // DT_NOPREFIX is needed for "a&b": without it DrawText takes the ampersand as a prefix
        // mark, while the extent call counts it as a character.
        int h = P().DrawTextW(c.dc, s, r, dt::DT_CALCRECT | dt::DT_SINGLELINE | dt::DT_NOPREFIX);
        EXPECT_EQ(h, e.cy);
        EXPECT_EQ(r, (Rect{10, 20, 10 + e.cx, 20 + e.cy}));
        Rect ra{10, 20, 10, 20};
        std::string narrow(s, s + std::u16string_view(s).size());
        EXPECT_EQ(P().DrawTextA(c.dc, narrow, ra, dt::DT_CALCRECT | dt::DT_SINGLELINE | dt::DT_NOPREFIX), e.cy);
        EXPECT_EQ(ra, r);
        // Alignment does not move the calculated rectangle.
        Rect rr{10, 20, 200, 20};
        P().DrawTextW(c.dc, s, rr, dt::DT_CALCRECT | dt::DT_SINGLELINE | dt::DT_NOPREFIX | dt::DT_RIGHT);
        // The 190-pixel starting width shrinks to the text, and the left edge stays at 10 despite
        // DT_RIGHT.
        EXPECT_EQ(rr, r);
    }
    // Two lines: twice the height, the wider line's width.
    Rect r{0, 0, 0, 0};
    // Without DT_SINGLELINE the newline breaks the text into two lines.
    int h = P().DrawTextW(c.dc, u"ab\nWWWW", r, dt::DT_CALCRECT);
    EXPECT_EQ(h, 2 * extent(c.dc, u"ab").cy);
    EXPECT_EQ(r.right, extent(c.dc, u"WWWW").cx);
}

TEST_F(Text, PrefixProcessing) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    // calcWidth leaves prefix processing on unless told otherwise: a single "&" takes no width,
    // and "&&" measures as one ampersand.
    EXPECT_EQ(calcWidth(c.dc, u"&Open", 0), extent(c.dc, u"Open").cx);
    EXPECT_EQ(calcWidth(c.dc, u"&Open", dt::DT_NOPREFIX), extent(c.dc, u"&Open").cx);
    EXPECT_EQ(calcWidth(c.dc, u"Save && Close", 0), extent(c.dc, u"Save & Close").cx);
    EXPECT_EQ(calcWidth(c.dc, u"ab&", 0), extent(c.dc, u"ab&").cx);  // a lone final "&" is drawn
}

TEST_F(Text, PrefixUnderlinesTheNextCharacter) {
    // Two equal canvases get the same text, one of them with a prefix. Pixels inked only on the
    // second must then be the underline, so the test needs no knowledge of the glyph shapes.
    Canvas plain(P(), 40, 20), prefixed(P(), 40, 20);
    for (Canvas* c : {&plain, &prefixed}) {
        P().SelectObject(c->dc, font(u"MS Sans Serif", 8.25));
        P().SetTextColor(c->dc, rgb(0, 0, 0));
        P().SetBkModeTransparent(c->dc);
    }
    Rect r1{2, 2, 40, 20}, r2 = r1;
    P().DrawTextW(plain.dc, u"EF", r1, dt::DT_SINGLELINE);
    P().DrawTextW(prefixed.dc, u"&EF", r2, dt::DT_SINGLELINE);
    const int wE = extent(plain.dc, u"E").cx;
    int extra = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            bool a = P().GetPixel(plain.dc, x, y) != rgb(255, 255, 255);
            bool b = P().GetPixel(prefixed.dc, x, y) != rgb(255, 255, 255);
            // The prefix may add ink but not remove any, so a shifted or changed glyph fails here.
            EXPECT_FALSE(a && !b) << "a glyph pixel went missing at " << x << "," << y;
            if (b && !a) {
                ++extra;
                // Text starts at x = 2, so E covers 2 to 2 + wE - 1; the bound leaves one or two
                // pixels of slack.
                EXPECT_LT(x, 2 + wE + 1) << "the underline belongs under E only";
                // Drawing starts at row 2 and the cell is 13 high, so the line must be at row 10
                // or lower, below the upper eight rows.
                EXPECT_GE(y, 2 + 8) << "the underline sits low in the cell";
            }
        }
    EXPECT_GE(extra, 2);
}

TEST_F(Text, AlignmentPutsTheInkWhereTheFormatSays) {
    struct Case { const char* name; std::uint32_t format; };
    for (const Case& k : {Case{"left", dt::DT_LEFT}, Case{"right", dt::DT_RIGHT}, Case{"center", dt::DT_CENTER}}) {
        SCOPED_TRACE(k.name);
        Canvas c(P(), 100, 20);
        P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
        P().SetTextColor(c.dc, rgb(0, 0, 0));
        P().SetBkModeTransparent(c.dc);
        const int w = extent(c.dc, u"Wg").cx;
        Rect r{0, 0, 100, 20};
        EXPECT_GT(P().DrawTextW(c.dc, u"Wg", r, k.format | dt::DT_SINGLELINE), 0);
        Rect ink = c.inkBox();
        // With an empty box the position checks below would mean nothing, so the test stops here.
        ASSERT_GT(ink.right, ink.left) << "no text drawn";
        // The text's box should start here: a text 16 wide would begin at 84 when right-aligned,
        // at 42 when centred and at 0 when left-aligned.
        int x0 = k.format == dt::DT_RIGHT ? 100 - w : k.format == dt::DT_CENTER ? (100 - w) / 2 : 0;
        EXPECT_GE(ink.left, x0);
        EXPECT_LE(ink.right, x0 + w);
        // Rules out a text that was mostly clipped away yet still lies inside the expected box.
        EXPECT_GT(ink.right - ink.left, w / 2);
        EXPECT_LE(ink.bottom, 20);
    }
}

TEST_F(Text, TextIsClippedToTheRectangle) {
    Canvas c(P(), 100, 20);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    P().SetBkModeTransparent(c.dc);
    // Eight W's are far wider than 12 pixels, and without DT_NOCLIP the overflow must be cut at
    // the rectangle's right edge.
    Rect r{0, 0, 12, 20};
    P().DrawTextW(c.dc, u"WWWWWWWW", r, dt::DT_SINGLELINE);
    Rect ink = c.inkBox();
    EXPECT_GT(ink.right, ink.left);
    EXPECT_LE(ink.right, 12);
}

TEST_F(Text, EllipsesKeepTheLongestLeadingTextThatFitsWithDots) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    const std::u16string s = u"Hello world again";
    const int dots = extent(c.dc, u"...").cx;
    for (std::uint32_t format : {dt::DT_WORD_ELLIPSIS, dt::DT_END_ELLIPSIS}) {
        SCOPED_TRACE(format);
        // These widths must stay below the full text's extent. Once the text fits, DrawText adds
        // no dots, but the expected value below would still include them.
        for (int width : {20, 40, 55, 70}) {
            SCOPED_TRACE(width);
            int got = calcWidth(c.dc, s, format, width);
            // Counts the longest leading part that fits together with the dots, one character at a
            // time, so the cut may fall inside a word and both formats are held to the same
            // result. If not even one character fits, k stays 0 and the dots alone are expected.
            size_t k = 0;
            while (k < s.size() && extent(c.dc, s.substr(0, k + 1)).cx + dots <= width) ++k;
            EXPECT_EQ(got, (k ? extent(c.dc, s.substr(0, k)).cx : 0) + dots);
        }
        EXPECT_EQ(calcWidth(c.dc, s, format, 500), extent(c.dc, s).cx);  // fits: unchanged
    }
}

TEST_F(Text, AnEndEllipsisCutsAWordLongerThanTheRectangle) {
    Canvas c(P(), 8, 8);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    // One unbroken word, so there is no space at which the text could be cut.
    const std::u16string s(400, u'W');
    const int got = calcWidth(c.dc, s, dt::DT_END_ELLIPSIS, 120);
    EXPECT_LE(got, 120);
    // A cut that stops as late as possible falls short of 120 by less than one W; the bound allows
    // the width of the dots on top of that.
    EXPECT_GT(got, 120 - extent(c.dc, u"W").cx - extent(c.dc, u"...").cx);
}

TEST_F(Text, TextOutDrawsInTheTextColour) {
    Canvas c(P(), 60, 20);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    P().SetTextColor(c.dc, rgb(200, 0, 0));
    P().SetBkModeTransparent(c.dc);
    ASSERT_TRUE(P().TextOutA(c.dc, 5, 3, "Hi"));
    Rect ink = c.inkBox();
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 3);
    // One pixel in the exact colour is enough, which leaves room for glyph edges drawn in blended
    // shades.
    bool red = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) red |= P().GetPixel(c.dc, x, y) == rgb(200, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(Text, PartialExtentsAndMetricsAgreeWithTheWholeExtent) {
    Canvas c(P(), 8, 8);
    // Both pairs must have the same type for the list to compile, so the second size is written
    // 12.0 and not 12.
    for (auto [face, size] : {std::pair{u"MS Sans Serif", 8.25}, std::pair{u"Tahoma", 12.0}}) {
        SCOPED_TRACE(std::string(face, face + std::u16string_view(face).size()));
        P().SelectObject(c.dc, font(face, size));
        const std::u16string s = u"Wide & narrow: il1";
        std::vector<int> ext;
        Size whole;
        ASSERT_TRUE(P().GetTextExtentExPointW(c.dc, s, ext, whole));
        EXPECT_EQ(whole, extent(c.dc, s));
        ASSERT_EQ(ext.size(), s.size());
        // Entry i is the width of the first i + 1 characters, so the last entry equals the whole
        // width.
        for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(ext[i], extent(c.dc, s.substr(0, i + 1)).cx) << i;
        FontMetrics m;
        ASSERT_TRUE(P().GetTextMetricsW(c.dc, m));
        EXPECT_EQ(m.height, extent(c.dc, u"Qq").cy);
        // The ascent must take more than half of the cell but leave some rows for the descent.
        EXPECT_GT(m.ascent, m.height / 2);
        EXPECT_LT(m.ascent, m.height);
    }
    // Both outputs start with leftover values, so the empty string has to clear them and not
    // merely succeed.
    std::vector<int> ext{1, 2};
    Size none{5, 5};
    EXPECT_TRUE(P().GetTextExtentExPointW(c.dc, u"", ext, none));
    EXPECT_TRUE(ext.empty());
    EXPECT_EQ(none, (Size{0, 0}));
    FontMetrics m;
    EXPECT_FALSE(P().GetTextExtentExPointW(0, u"a", ext, none));
    EXPECT_FALSE(P().GetTextMetricsW(0, m));
}

TEST_F(Text, TextColourReadsBackWhatWasSet) {
    Canvas c(P(), 8, 8);
    P().SetTextColor(c.dc, rgb(1, 2, 3));
    EXPECT_EQ(P().GetTextColor(c.dc), rgb(1, 2, 3));
    // With no DC the call reports CLR_INVALID, which cannot be mistaken for the colour just set.
    EXPECT_EQ(P().GetTextColor(0), CLR_INVALID);
}

// One line through ExtTextOutW is DrawText's line; its prefix adds a pen line on the row below
// the ascent, from the character's start to one short of its end. The item painters' short text
// path rests on both.
TEST_F(Text, ExtTextOutAndAPenLineDrawWhatDrawTextDraws) {
    // The opaque round also compares the background painted behind the characters, which the
    // transparent round leaves out.
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        Canvas byDraw(P(), 80, 24, rgb(230, 240, 250)), byExt(P(), 80, 24, rgb(230, 240, 250));
        for (Canvas* k : {&byDraw, &byExt}) {
            P().SelectObject(k->dc, font(u"Tahoma", 12));
            P().SetTextColor(k->dc, rgb(200, 30, 0));
            if (transparent) P().SetBkModeTransparent(k->dc);
        }
        Rect r{3, 2, 76, 23};
        P().DrawTextW(byDraw.dc, u"Sa&ve it", r, 0);
        // Same origin and rectangle as the DrawText call, but without the "&", since ExtTextOutW
        // does not interpret prefixes.
        ASSERT_TRUE(P().ExtTextOutW(byExt.dc, 3, 2, Rect{3, 2, 76, 23}, u"Save it"));
        std::vector<int> ext;
        Size s;
        FontMetrics m;
        ASSERT_TRUE(P().GetTextExtentExPointW(byExt.dc, u"Save it", ext, s));
        ASSERT_TRUE(P().GetTextMetricsW(byExt.dc, m));
        const int row = 2 + m.ascent + 1;
        // The prefix stands before the "v", the third character: ext[1] is the width of "Sa",
        // where it starts, and ext[2] the width of "Sav", where it ends.
        P().DrawLine(byExt.dc, 3 + ext[1], row, 3 + ext[2] - 1, row, rgb(200, 30, 0));
        int differ = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x) differ += P().GetPixel(byDraw.dc, x, y) != P().GetPixel(byExt.dc, x, y);
        // Counting over the full 80 x 24 canvas gives one failure with a total instead of one
        // message per pixel.
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(Text, ExtTextOutIsClippedToItsRectangle) {
    Canvas c(P(), 100, 20);
    P().SelectObject(c.dc, font(u"MS Sans Serif", 8.25));
    P().SetBkModeTransparent(c.dc);
    // The text origin, x = 0, lies left of the rectangle, so the first W is cut at 2 and the run
    // is cut again at 12.
    ASSERT_TRUE(P().ExtTextOutW(c.dc, 0, 0, Rect{2, 0, 12, 20}, u"WWWWWWWW"));
    const Rect ink = c.inkBox();
    EXPECT_GT(ink.right, ink.left);
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 12);
    EXPECT_FALSE(P().ExtTextOutW(0, 0, 0, Rect{0, 0, 10, 10}, u"W"));
}

}  // namespace
}  // namespace vm::conformance
