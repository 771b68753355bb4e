// Fonts resolve to the faces the control draws with, and sizes become the heights the forms
// runtime gives them (the prefix carries Tahoma and Marlett, and substitutes "MS Sans Serif").
#include "tests/wine/fixture.h"

namespace vm::test {
namespace {

struct FontCase {
    const char* what;
    FontDesc font;
    std::u16string face;  // what the DC reports once the font is selected
    int qqHeight;         // GetTextExtentPoint32W("Qq").cy
};

class FontTest : public Win32Test, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontTest, ResolvesByNameWithTheRuntimeHeight) {
    const FontCase& c = GetParam();
    Handle dc = p().CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    Handle font = p().CreateFont(c.font);
    ASSERT_NE(font, 0);
    Handle old = p().SelectObject(dc, font);
    EXPECT_EQ(p().GetTextFace(dc), c.face);
    Size s;
    ASSERT_TRUE(p().GetTextExtentPoint32W(dc, u"Qq", s));
    EXPECT_EQ(s.cy, c.qqHeight);
    p().SelectObject(dc, old);
    p().DeleteObject(font);
    p().DeleteDC(dc);
}

FontDesc font(const char16_t* name, double size, int charset = DEFAULT_CHARSET) {
    FontDesc f;
    f.name = name;
    f.sizePoints = size;
    f.charset = charset;
    return f;
}

INSTANTIATE_TEST_SUITE_P(Faces, FontTest,
                         // A substituted face keeps its requested name in GetTextFace, as on Windows.
                         ::testing::Values(FontCase{"default item font", FontDesc{}, u"MS Sans Serif", 13},
                                           FontCase{"tahoma 9", font(u"Tahoma", 9), u"Tahoma", 14},
                                           FontCase{"marlett 10", font(u"Marlett", 10, SYMBOL_CHARSET),
                                                    u"Marlett", 13}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

// What the substitute buys: the default face is drawn with Tahoma's glyphs, not a fallback's.
TEST_F(Win32Test, MsSansSerifIsDrawnWithTahoma) {
    Handle dc = p().CreateCompatibleDC(0);
    auto extent = [&](const char16_t* face, std::u16string_view text) {
        FontDesc f;
        f.name = face;
        Handle font = p().CreateFont(f);
        Handle old = p().SelectObject(dc, font);
        Size s;
        EXPECT_TRUE(p().GetTextExtentPoint32W(dc, text, s));
        p().SelectObject(dc, old);
        p().DeleteObject(font);
        return s;
    };
    for (std::u16string_view text : {u"Wg", u"File", u"Open Recent Documents...", u"iiiiiiii", u"MMMM"}) {
        EXPECT_EQ(extent(u"MS Sans Serif", text), extent(u"Tahoma", text)) << text.size();
    }
    EXPECT_NE(extent(u"MS Sans Serif", u"iiiiiiiiiiMMMMMMMMMM").cx, extent(u"Courier New", u"iiiiiiiiiiMMMMMMMMMM").cx);
    p().DeleteDC(dc);
}

TEST_F(Win32Test, TextExtentGrowsWithTextAndAnsiMatchesWide) {
    Handle dc = p().CreateCompatibleDC(0);
    Handle font = p().CreateFont(FontDesc{});
    Handle old = p().SelectObject(dc, font);
    Size a, w, longer, empty;
    ASSERT_TRUE(p().GetTextExtentPoint32A(dc, "File", a));
    ASSERT_TRUE(p().GetTextExtentPoint32W(dc, u"File", w));
    ASSERT_TRUE(p().GetTextExtentPoint32W(dc, u"File menu", longer));
    ASSERT_TRUE(p().GetTextExtentPoint32W(dc, u"", empty));
    EXPECT_EQ(a, w);
    EXPECT_GT(longer.cx, w.cx);
    EXPECT_EQ(empty.cx, 0);
    p().SelectObject(dc, old);
    p().DeleteObject(font);
    p().DeleteDC(dc);
}

TEST_F(Win32Test, DrawTextCalcRectMatchesExtentAndPrefixIsHidden) {
    Handle dc = p().CreateCompatibleDC(0);
    Handle font = p().CreateFont(FontDesc{});
    Handle old = p().SelectObject(dc, font);
    Size plain;
    ASSERT_TRUE(p().GetTextExtentPoint32W(dc, u"Save", plain));
    Rect r{0, 0, 0, 0};
    const int h = p().DrawTextW(dc, u"&Save", r, dt::DT_CALCRECT | dt::DT_SINGLELINE);
    EXPECT_EQ(h, plain.cy);
    EXPECT_EQ(r.width(), plain.cx);  // the ampersand takes no room: it underlines the S
    Rect raw{0, 0, 0, 0};
    p().DrawTextA(dc, "&Save", raw, dt::DT_CALCRECT | dt::DT_SINGLELINE | dt::DT_NOPREFIX);
    EXPECT_GT(raw.width(), plain.cx);
    p().SelectObject(dc, old);
    p().DeleteObject(font);
    p().DeleteDC(dc);
}

}  // namespace
}  // namespace vm::test
