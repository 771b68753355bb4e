// The highlighted look of one item over the restored base image, the icon choice, and the
// three faults mended in the painters.
#include "paint_fixture.h"

#include <set>
#include <stdexcept>

#include "presentation/item_paint.h"

namespace vm::testing {
namespace {

// An enabled item takes its hover icon under the pointer and falls back to its ordinary one. A
// disabled item takes its disabled icon, else its ordinary one, and ignores the hover icon. The
// keyboard choice equals the base choice in each row of the table.
TEST(IconChoice, ByStateAndSource) {
    IconSource none;
    IconSource list;
    // A non-zero handle is enough to count as an image source here. The test only chooses icon
    // numbers and draws nothing, so 42 need not name a real list.
    list.hIML = 42;
    struct Case {
        const char* what;
        bool enabled;
        std::int16_t icon, disabled, hover;
        int base, hoverWant, keyboard;
    } cases[] = {
        {"enabled with all three", true, 1, 2, 3, 1, 3, 1},
        {"enabled without hover icon", true, 1, 2, 0, 1, 1, 1},
        {"enabled with only a hover icon", true, 0, 2, 3, 0, 3, 0},
        {"disabled with a disabled icon", false, 1, 2, 3, 2, 2, 2},
        {"disabled without one", false, 1, 0, 3, 1, 1, 1},
        {"disabled with none at all", false, 0, 0, 3, 0, 0, 0},
        {"negative numbers mean none", true, -4, -1, -2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PaintItem it;
        it.enabled = c.enabled;
        it.iconIndex = c.icon;
        it.iconDisabledIndex = c.disabled;
        it.iconHoverIndex = c.hover;
        EXPECT_EQ(GetItemIcon(it, list), c.base) << c.what;
        EXPECT_EQ(GetHoverIcon(it, list), c.hoverWant) << c.what;
        EXPECT_EQ(GetKeyboardIcon(it, list), c.keyboard) << c.what;
        // Without an image source nothing can be drawn, so every choice is 0 and a tick stays.
        EXPECT_EQ(GetItemIcon(it, none), 0) << c.what;
        EXPECT_EQ(GetHoverIcon(it, none), 0) << c.what;
        EXPECT_EQ(GetKeyboardIcon(it, none), 0) << c.what;
    }
}

// Band tops of the sample's captions: 2, 27 and 49.
TEST_F(PaintTest, HighlightBoxOfEveryLook) {
    // The nine looks share one geometry, so the same coordinates are checked for each and only the
    // colours are looked up anew.
    for (int s = 0; s < 3; ++s)
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(::testing::Message() << "style " << s << " theme " << t);
            Level l = build(s, t, false, true, sampleItems());
            ASSERT_NE(l.hwnd, 0);
            l.w->m_MouseHighlight = true;
            l.w->PaintHighlight(27, 0, l.w->items_[2]);
            // The last column and row of the box, both inclusive. For the band at 27 with text 13
            // high, yh is 47, so row 48 is already outside.
            const int xh = l.W - 6, yh = 27 + 13 + 8 - 1;
            const Color fill = HighlightFillColor(s, t).color();
            // In the tsMSIE style the edge has the fill's own colour, so the box shows no separate
            // frame there.
            const Color edge = s == tsMSIE ? fill : CheckFrameColor(s, t).color();
            for (auto [x, y] : {std::pair{2, 27}, {xh, 27}, {2, yh}, {xh, yh}, {xh, 35}, {20, yh}})
                EXPECT_EQ(px(l, x, y), edge) << "edge at " << x << "," << y;
            EXPECT_EQ(px(l, 3, 28), fill);
            EXPECT_EQ(px(l, xh - 1, 46), fill);
            // One pixel beyond the right, top and bottom edges must not be filled, which catches a
            // box that is one too large.
            EXPECT_NE(px(l, xh + 1, 35), fill);
            EXPECT_NE(px(l, 2, 26), fill);
            EXPECT_NE(px(l, 2, yh + 1), fill);

            // Erasing brings the base image back, shadows included.
            const Color shadowPixel = px(l, l.W - 2, 40);
            l.w->EraseHighlight();
            // Row 60 belongs to the item whose band starts at 49. It was never highlighted, so its
            // column 3 serves as the reference for what erasing must bring back.
            EXPECT_EQ(px(l, 3, 28), px(l, 3, 60)) << "column or background as in another row";
            EXPECT_NE(px(l, 3, 28), fill);
            EXPECT_EQ(px(l, l.W - 2, 40), shadowPixel);
        }
}

TEST_F(PaintTest, DisabledHighlightWipesOnlyTheTextArea) {
    auto items = sampleItems();
    items[0].enabled = false;  // checked and disabled
    for (bool byMouse : {true, false}) {
        Level l = build(tsMSNet, XPBlue, false, true, items);
        ASSERT_NE(l.hwnd, 0);
        l.w->m_MouseHighlight = byMouse;
        // Read before the highlight, since the highlight paints into the same back buffer. Pixel
        // (12, 11) belongs to the check box and not to the tick, whose pixels in column 12 are at
        // rows 13 and 14.
        const Color boxBefore = px(l, 12, 11);
        l.w->PaintHighlight(2, 0, l.w->items_[0]);
        const Color back = MenuBackColor(tsMSNet, XPBlue).color();
        EXPECT_EQ(px(l, 26, 5), back) << "text area from c + 2";
        EXPECT_EQ(px(l, 25, 5), ThemeFaceColor(XPBlue).color()) << "the band stays";
        EXPECT_EQ(px(l, 12, 11), boxBefore) << "the check box of the base image stays";
        const Color grey = desk.GetSysColor(COLOR_GRAYTEXT);
        // For this cell the tick is anchored at x 11, y 15 and covers columns 9 to 15 and rows 10
        // to 15. On a disabled item it must come out in the system's grey text colour.
        for (Point p : tickPixels(13, 13, 13, 13)) EXPECT_EQ(px(l, p.x, p.y), grey) << p.x << "," << p.y;
        const Color frame = CheckFrameColor(tsMSNet, XPBlue).color();
        if (byMouse)
            EXPECT_NE(px(l, l.W - 6, 10), frame) << "no frame under the pointer";
        else
            EXPECT_EQ(px(l, l.W - 6, 10), frame) << "framed when the keyboard put it there";
        // Each pass builds its own level, so the one just checked is unloaded before the next is
        // made.
        for (Form* f : loadedForms()) f->Unload();
    }
}

TEST_F(PaintTest, DisabledHighlightKeepsTheWholeIconBandOnEitherSide) {
    auto items = sampleItems();
    items[2].enabled = false;  // "Save", neither checked nor with an icon
    const Color face = ThemeFaceColor(XPBlue).color(), back = MenuBackColor(tsMSNet, XPBlue).color();
    for (bool rtl : {false, true})
        for (bool shadows : {false, true})
            for (float x : {1500.0f, 12000.0f}) {  // right to left: placed left of x, or not
                SCOPED_TRACE(::testing::Message() << "rtl " << rtl << " shadows " << shadows << " x " << x);
                Level l = build(tsMSNet, XPBlue, rtl, shadows, items, x);
                ASSERT_NE(l.hwnd, 0);
                // Rows are looked up counting from 1 while items_ counts from 0, so row 3 and
                // items_[2] are the same item. The last row yh is a + 20, which gives 47 for a
                // band top of 27.
                const int a = l.w->look().rows->find(3)->top, yh = a + 13 + 9 - 2;
                // The band as the base image shows it: the face-coloured columns of the row.
                std::vector<int> band;
                // Finding the band by its colour instead of by fixed columns lets one check serve
                // both reading directions and the shift that shadows bring.
                for (int col = 0; col < l.W; ++col)
                    if (px(l, col, a + 1) == face) band.push_back(col);
                // Guards against an empty or tiny band, for which the comparison below would pass
                // without proving anything.
                ASSERT_GE(band.size(), 24u);
                std::vector<Color> before;
                for (int y = a; y <= yh; ++y)
                    for (int col : band) before.push_back(px(l, col, y));
                // With the pointer a disabled item gets no frame. The keyboard's frame would cross
                // the band and make the comparison fail for another reason.
                l.w->m_MouseHighlight = true;
                l.w->PaintHighlight(a, 0, l.w->items_[2]);
                std::vector<Color> after;
                for (int y = a; y <= yh; ++y)
                    for (int col : band) after.push_back(px(l, col, y));
                EXPECT_EQ(after, before) << "the disabled highlight wiped part of the icon band";
                // The wipe reaches up to the column beside the band, as left to right does.
                const int beside = rtl ? band.front() - 1 : band.back() + 1;
                EXPECT_EQ(px(l, beside, a + 1), back);
                for (Form* f : loadedForms()) f->Unload();
            }
}

TEST_F(PaintTest, CheckedHighlightBoxStartsOneRowLower) {
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    const Color frame = CheckFrameColor(tsMS2003, XPBlue).color();
    EXPECT_EQ(px(l, 12, 10), frame) << "base image: from yi - 3";
    l.w->PaintHighlight(2, 0, l.w->items_[0]);
    // Row 10 held the top of the base image's check frame. The highlight must cover it with its
    // fill, or the old frame line would show above the new box, which starts at row 11.
    EXPECT_EQ(px(l, 12, 10), HighlightFillColor(tsMS2003, XPBlue).color());
    EXPECT_EQ(px(l, 12, 11), frame) << "highlight: from yi - 2";
    // Column 14 holds tick pixels only at rows 11 and 12, so (14, 14) shows the box itself and not
    // the tick.
    EXPECT_EQ(px(l, 14, 14), frame);
    for (Point p : tickPixels(13, 13, 13, 13)) EXPECT_EQ(px(l, p.x, p.y), rgb(0, 0, 0));
}

// A checked item naming an icon, with no image list: the tick must survive the highlight.
TEST_F(PaintTest, TickStaysWhenTheIconCannotBeDrawn) {
    auto items = sampleItems();
    items[0].iconIndex = 3;
    items[0].iconHoverIndex = 4;
    Level l = build(tsMS2003, XPSilver, false, true, items);
    ASSERT_NE(l.hwnd, 0);
    const IconSource icons = l.w->look().icons;
    // Both choices come out as 0 because the level has no image source, although the item names
    // icons 3 and 4. Passing those numbers on unchecked would suppress the tick with no icon to
    // replace it.
    for (int icon : {int(GetHoverIcon(l.w->items_[0], icons)), int(GetKeyboardIcon(l.w->items_[0], icons))}) {
        // Erasing first makes each pass start from the base image, so the tick seen afterwards was
        // not left over from the previous highlight.
        l.w->EraseHighlight();
        for (Point p : tickPixels(13, 13, 13, 13)) ASSERT_EQ(px(l, p.x, p.y), rgb(0, 0, 0)) << "base";
        l.w->PaintHighlight(2, icon, l.w->items_[0]);
        for (Point p : tickPixels(13, 13, 13, 13)) EXPECT_EQ(px(l, p.x, p.y), rgb(0, 0, 0)) << "highlight";
    }
}

// The host's image-list control: an automation error (an icon it does not hold) leaves the icon
// undrawn and painting goes on; anything else is a fault and reaches the caller.
TEST_F(PaintTest, HostImageListErrorsEndOnlyTheIcon) {
    class Failing : public AutomationObject {
    public:
        bool fault = false;
        std::u16string typeName() const override { return u"ImageList"; }
        // Never returns a value: it raises either the automation error that icon drawing absorbs
        // or, once fault is set, a plain C++ exception that must pass through.
        Variant invoke(const std::u16string&, InvokeKind, std::vector<Variant>&) override {
            if (fault) throw std::logic_error("not a runtime error");
            raiseInvalidCall();
        }
    };
    Level l = build(tsMS2003, XPSilver, false, true, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    auto list = std::make_shared<Failing>();
    IconSource icons;
    icons.imageList = list;
    LevelCanvas canvas(*l.w);
    const Color before = px(l, 8, 8);
    EXPECT_NO_THROW(DrawItemIcon(canvas, icons, 1, 4, 4));
    EXPECT_EQ(px(l, 8, 8), before);
    // The icon source shares this object, so setting the flag here changes what the next draw
    // meets.
    list->fault = true;
    EXPECT_THROW(DrawItemIcon(canvas, icons, 1, 4, 4), std::logic_error);
}

// Right to left: the highlighted tick lies exactly where the base image has it, with shadows
// or without, placed left or not.
TEST_F(PaintTest, RightToLeftHighlightLinesUpWithTheBaseImage) {
    struct {
        bool shadows;
        float x;
    } cases[] = {{false, 0}, {false, 9000}, {true, 0}, {true, 9000}};
    // At x 0 there is no room to open to the left, while 9000 twips leave 600 pixels, so both
    // placements are covered with and without shadows.
    for (auto c : cases) {
        SCOPED_TRACE(::testing::Message() << "shadows " << c.shadows << " x " << c.x);
        Level l = build(tsMSNet, XPOlive, true, c.shadows, sampleItems(), c.x);
        ASSERT_NE(l.hwnd, 0);
        std::vector<Point> base;
        // The tick is searched for in the last 30 columns, because the check column is on the
        // right here. Collecting positions in scan order makes the two lists directly comparable.
        for (int y = 5; y < 20; ++y)
            for (int x = l.W - 30; x < l.W; ++x)
                if (px(l, x, y) == rgb(0, 0, 0)) base.push_back({x, y});
        // Exactly the 14 tick pixels must be black. This shows that no caption pixel strayed into
        // the searched area and that the later comparison is not between empty lists.
        ASSERT_EQ(base.size(), 14u);
        l.w->PaintHighlight(2, 0, l.w->items_[0]);
        std::vector<Point> lit;
        for (int y = 5; y < 20; ++y)
            for (int x = l.W - 30; x < l.W; ++x)
                if (px(l, x, y) == rgb(0, 0, 0)) lit.push_back({x, y});
        EXPECT_EQ(lit, base);
        for (Form* f : loadedForms()) f->Unload();
    }
}

// An item with an empty caption draws its hot key in its own row and colour, not in those of
// the item before it.
TEST_F(PaintTest, EmptyCaptionDrawsItsHotKeyInItsOwnRow) {
    // Two colours that differ from each other let the test tell which item painted a pixel,
    // whatever the shapes of the letters.
    const Color red = rgb(255, 0, 0), blue = rgb(0, 0, 255);
    PaintItem first{u"First", u"", true, true, false, tsMenuCaption};
    first.foreColor = red;
    PaintItem blank{u"", u"Ctrl+B", true, true, false, tsMenuCaption};
    blank.foreColor = blue;
    Level l = build(tsMSIE, XPBlue, false, false, {first, blank});
    ASSERT_NE(l.hwnd, 0);
    // Counts pixels of one colour over the full width in rows y0 up to but not including y1.
    auto count = [&](Color c, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < l.W; ++x) n += px(l, x, y) == c;
        return n;
    };
    // Row 1 spans y 2..25 and row 2 y 24..47 (text from 29 to 42).
    EXPECT_GT(count(red, 7, 20), 0) << "the first caption";
    EXPECT_GT(count(blue, 29, 42), 0) << "the hot key in its own row";
    EXPECT_EQ(count(blue, 0, 27), 0);
    EXPECT_EQ(count(red, 27, l.H), 0);
}

}  // namespace
}  // namespace vm::testing

namespace vm::testing {
namespace {

// A desktop that notes which Marlett fonts are made and deleted.
class FontCountingDesk : public OffscreenPlatform {
public:
    Handle CreateFont(const FontDesc& d) override {
        const Handle h = OffscreenPlatform::CreateFont(d);
        if (d.name == u"Marlett") marlett.insert(h), ++made;
        return h;
    }
    bool DeleteObject(Handle h) override {
        // erase returns 0 for a handle that is not in the set, so deleting other objects or fonts
        // leaves the counter alone.
        if (marlett.erase(h)) ++deleted;
        return OffscreenPlatform::DeleteObject(h);
    }
    std::set<Handle> marlett;  // alive
    int made = 0, deleted = 0;
};

TEST(ArrowFont, IsMadeOncePerLevelAndDeletedWithIt) {
    FontCountingDesk desk;
    // The desk must be in place before the memory DCs are made. The inner block ends their lives,
    // and that of the level, before the platform is set back to null.
    setPlatform(&desk);
    {
        cMemDC arrows, margins;
        LoadMenuBitmaps(arrows, margins);
        ShowLevelState st;
        st.defaultFont = std::make_shared<Font>();
        st.margins = &margins;
        ShowLevelMenu m;
        m.menuIndex = 1;
        PaintItem open{u"Open"}, recent{u"Recent", u"", true, true, false, tsSubMenu},
            more{u"More", u"", true, true, false, tsSubMenu};
        m.items = std::vector<PaintItem>{open, recent, more};
        float x = 1500, y = 1500;
        ShowLevelResult r = buildLevel(st, m, x, y, 0, 0, 0, u"");
        ASSERT_NE(r.hwnd, 0);
        // Sizing measures the arrow with a font of its own, deleted at once; the level keeps one.
        EXPECT_EQ(desk.marlett.size(), 1u) << "two arrows in the base image, one font kept";
        // Building the level makes and deletes fonts too, so the counts are taken afterwards and
        // only the highlights are measured against them.
        const int made = desk.made, deleted = desk.deleted;
        const int a = r.window->look().rows->find(2)->top, b = r.window->look().rows->find(3)->top;
        // Odd turns highlight the second item at a and even turns the third at b, so each turn
        // moves between two sub-menu items and draws an arrow again.
        for (int i = 0; i < 10; ++i) {
            r.window->EraseHighlight();
            r.window->PaintHighlight(i % 2 ? a : b, 0, r.window->items_[i % 2 ? 1 : 2]);
        }
        EXPECT_EQ(desk.made, made) << "highlights of sub-menu items make no font";
        EXPECT_EQ(desk.deleted, deleted);
        EXPECT_EQ(r.window->FontName(), u"MS Sans Serif") << "the window keeps its own font";
        // r.window still holds the form after this call, so it is unloading, not the end of the
        // object, that must delete the arrow font.
        r.window->Unload();
        EXPECT_TRUE(desk.marlett.empty()) << "the level's arrow font goes with the level";
    }
    for (Form* f : loadedForms()) f->Unload();
    setPlatform(nullptr);
}

// The values differ between neighbouring fields, such as 2, 3 and 4 for the icons and disabled
// against checked, so a mix-up while copying from the store shows.
TEST(PaintView, TakesItemsOneToCountFromTheStore) {
    tMenuInfo m;
    tMenuItemInfo a;
    a.cMICaption = u"&Open";
    a.cMIHotKey = u"Ctrl+O";
    a.cMIVisible = VTrue;
    a.cMIEnabled = VFalse;
    a.cMIChecked = VTrue;
    a.cMIStyle = tsSubMenu;
    a.cMIIconIndex = 2;
    a.cMIIconDisabledIndex = 3;
    a.cMIIconHoverIndex = 4;
    a.cMIForeColor = 0x80000011u;
    tMenuItemInfo b;
    b.cMICaption = u"beyond the count";
    m.cMMenuItems.push_back(a);
    m.cMMenuItems.push_back(b);
    // The store's count decides, not the length of its list: with two items stored and a count of
    // 1, only the first is read.
    m.cMMenuItemsCount = 1;
    const auto items = paintItemsOf(m);
    ASSERT_EQ(items.size(), 1u);
    const PaintItem& p = items[0];
    EXPECT_EQ(p.caption, u"&Open");
    EXPECT_EQ(p.hotKey, u"Ctrl+O");
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.enabled);
    EXPECT_TRUE(p.checked);
    EXPECT_EQ(p.style, tsSubMenu);
    EXPECT_EQ(p.iconIndex, 2);
    EXPECT_EQ(p.iconDisabledIndex, 3);
    EXPECT_EQ(p.iconHoverIndex, 4);
    EXPECT_EQ(p.foreColor, 0x80000011u);
    m.cMMenuItemsCount = 5;  // a count past the list reads only what is there
    EXPECT_EQ(paintItemsOf(m).size(), 2u);
}

}  // namespace
}  // namespace vm::testing
