// The short cuts of building a level: the remembered arrow width, the item font set in one step,
// and the window created at its size and place, each against what the long way gives.
#include "paint_fixture.h"

#include "presentation/placement.h"
#include "presentation/text.h"

namespace vm::testing {
namespace {

// The arrow width as the window measures it by switching its own font.
double arrowTheLongWay(const Font& itemFont) {
    auto probe = std::make_shared<Form>();
    probe->Load();
    probe->SetFont(itemFont);
    probe->SetFontName(u"Marlett");
    probe->SetFontSize(10);
    const double w = probe->TextWidth(u"4");
    probe->Unload();
    return w;
}

TEST_F(PaintTest, RememberedArrowWidthIsTheMarlettWidth) {
    // The item fonts differ from Marlett 10 in face and size, so measuring with the DC's or the
    // item's font shows; the styles travel with the item font as the long way keeps them.
    Font bold(u"MS Sans Serif", 8.25, true), plain, italic(u"Tahoma", 12, false, true);
    auto f = std::make_shared<Form>();
    f->Load();
    f->SetFont(Font(u"Tahoma", 9));
    for (int pass = 0; pass < 2; ++pass)  // the first pass measures, the second remembers
        for (const Font* font : {&bold, &plain, &italic}) {
            SCOPED_TRACE(::testing::Message() << "pass " << pass << " bold " << font->bold);
            EXPECT_EQ(SubMenuArrowWidth(f->hDC(), *font), arrowTheLongWay(*font));
            EXPECT_EQ(desk.GetTextFace(f->hDC()), u"Tahoma") << "the DC keeps its own font";
        }
}

TEST_F(PaintTest, LevelKeepsTheItemFont) {
    ShowLevelState st = state(tsMSNet, XPBlue, false, true);
    st.defaultFont = std::make_shared<Font>(u"Tahoma", 10, true, true, true, true);
    Level l = build(st, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    const Font& f = l.w->GetFont();
    EXPECT_EQ(f.name, u"Tahoma");
    EXPECT_EQ(f.size, 10);
    EXPECT_TRUE(f.bold && f.italic && f.underline && f.strikethrough);
    EXPECT_EQ(f.charset, DEFAULT_CHARSET);
    EXPECT_EQ(desk.GetTextFace(l.w->hDC()), u"Tahoma");
}

// Placement reads the level's size before the window exists: near each screen edge the level
// must land where placing by the window's own size puts it.
TEST_F(PaintTest, PlacedBeforeCreationAsTheWindowSizeWouldPlaceIt) {
    struct Case {
        const char* what;
        float x, y;
        bool rtl;
    } cases[] = {
        {"room everywhere", 1500, 1500, false},
        {"against the right edge", 1020 * 15, 1500, false},
        {"against the bottom edge", 1500, 760 * 15, false},
        {"right to left near the left edge", 30, 1500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowLevelState st = state(tsMSNet, XPBlue, c.rtl, true);
        Level l = build(st, sampleItems(), c.x, c.y);
        ASSERT_NE(l.hwnd, 0);
        const Placement want =
            PlaceMenuWindow(l.w->Width(), l.w->Height(), c.x, c.y, c.rtl, true, 0);
        EXPECT_EQ(l.screen.left, static_cast<int>(roundHalfEven(want.x / 15)));
        EXPECT_EQ(l.screen.top, static_cast<int>(roundHalfEven(want.y / 15)));
        EXPECT_EQ(l.placedLeft, want.placedLeft);
        for (Form* f : loadedForms()) f->Unload();
    }
}

}  // namespace
}  // namespace vm::testing
