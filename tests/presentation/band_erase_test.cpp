// Moving the highlight restores only the bands it touched: the drawing and the window must end up
// exactly as after a whole erase, for every look, side, shadow setting and kind of item.
#include "paint_fixture.h"

#include <algorithm>

#include "presentation/item_paint.h"

namespace vm::testing {
namespace {

// Every kind of row a highlight can be painted on.
std::vector<PaintItem> mixedItems() {
    PaintItem plain{u"Open", u"Ctrl+O"};
    PaintItem checked{u"Ruler", u"", true, true, true};
    PaintItem disabled{u"Paste", u"Ctrl+V", true, false};
    PaintItem disabledChecked{u"Grid", u"", true, false, true};
    PaintItem sub{u"Recent", u"", true, true, false, tsSubMenu};
    PaintItem last{u"Quit", u"Alt+F4"};
    return {plain, checked, disabled, disabledChecked, sub, last};
}
// The band top of items[index] in the level's own row layout.
int bandTopOf(const Level& l, int index) { return l.w->look().rows->find(static_cast<std::int16_t>(index + 1))->top; }

TEST_F(PaintTest, BandEraseDrawsWhatAWholeEraseDraws) {
    const std::vector<PaintItem> items = mixedItems();
    // The order visits neighbours both ways, jumps, and lights one item twice running.
    const int order[] = {0, 1, 2, 3, 4, 5, 4, 0, 5, 5, 2, 1};
    for (int s = 0; s < 3; ++s)
        for (int t = 0; t < 3; ++t)
            for (bool rtl : {false, true})
                for (bool shadows : {false, true}) {
                        // Pointer and keyboard highlights differ for disabled items only: alternate them.
                        const bool byPointer = (s + t + rtl + shadows) % 2 == 1;
                        SCOPED_TRACE(::testing::Message() << "style " << s << " theme " << t << " rtl " << rtl
                                                          << " shadows " << shadows << " pointer " << byPointer);
                        Level l = build(s, t, rtl, shadows, items);
                        ASSERT_NE(l.hwnd, 0);
                        desk.UpdateWindow(l.hwnd);
                        const Handle dc = l.w->hDC();
                        l.w->m_MouseHighlight = byPointer;
                        for (int i : order) {
                            l.w->EraseHighlight();
                            l.w->PaintHighlight(bandTopOf(l, i), 0, items[static_cast<std::size_t>(i)]);
                            const std::vector<Color> banded = pixelsOf(desk, dc, l.W, l.H);
                            // What reaches the window: only the invalidated bands were copied.
                            desk.UpdateWindow(l.hwnd);
                            const Handle wdc = desk.GetDC(l.hwnd);
                            const std::vector<Color> shown = pixelsOf(desk, wdc, l.W, l.H);
                            desk.ReleaseDC(l.hwnd, wdc);
                            // The long way: everything back to the picture, then the same highlight.
                            l.w->Cls();
                            l.w->PaintHighlight(bandTopOf(l, i), 0, items[static_cast<std::size_t>(i)]);
                            ASSERT_EQ(banded, pixelsOf(desk, dc, l.W, l.H)) << "drawing after item " << i;
                            ASSERT_EQ(shown, banded) << "window after item " << i;
                        }
                        // Erasing the last one leaves the base image.
                        l.w->Cls();
                        const std::vector<Color> base = pixelsOf(desk, dc, l.W, l.H);
                        l.w->PaintHighlight(bandTopOf(l, 2), 0, items[2]);
                        l.w->EraseHighlight();
                        EXPECT_EQ(pixelsOf(desk, dc, l.W, l.H), base);
                        for (Form* f : loadedForms()) f->Unload();
                    }
}

// A shown level holds one full-size image: its base image is the back buffer itself, and a moved
// highlight sets aside only the rows of its bands.
TEST_F(PaintTest, ALevelKeepsOneFullSizeImage) {
    std::vector<PaintItem> items;
    for (int i = 0; i < 30; ++i) {
        std::vector<PaintItem> six = mixedItems();
        items.push_back(six[static_cast<std::size_t>(i % 6)]);
    }
    Level l = build(tsMS2003, XPBlue, false, true, items);
    ASSERT_NE(l.hwnd, 0);
    const std::size_t full = static_cast<std::size_t>(l.W) * l.H * 4;
    EXPECT_EQ(l.w->imageBytes(), full);
    const std::vector<Color> base = pixelsOf(desk, l.w->hDC(), l.W, l.H);
    std::size_t most = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        l.w->EraseHighlight();
        l.w->PaintHighlight(bandTopOf(l, i), 0, items[static_cast<std::size_t>(i)]);
        // A pointer on a sub-menu item with its child open paints it once more without an erase.
        if (items[static_cast<std::size_t>(i)].style == tsSubMenu)
            l.w->PaintHighlight(bandTopOf(l, i), 0, items[static_cast<std::size_t>(i)]);
        most = std::max(most, l.w->imageBytes());
    }
    EXPECT_LT((most - full) * 4, full) << "kept rows: " << (most - full) / (l.W * 4) << " of " << l.H;
    l.w->EraseHighlight();
    EXPECT_EQ(pixelsOf(desk, l.w->hDC(), l.W, l.H), base);
}

// The band a highlight reports holds every pixel it changed and stays inside the client area,
// also for fonts whose rows are shorter than the arrow glyph.
TEST_F(PaintTest, HighlightStaysInsideItsBand) {
    struct Case {
        const char* what;
        Font font;
    } cases[] = {{"default font", Font()}, {"small font", Font(u"Tahoma", 5)}, {"large font", Font(u"Tahoma", 16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowLevelState st = state(tsMS2003, XPBlue, false, true);
        st.defaultFont = std::make_shared<Font>(c.font);
        const std::vector<PaintItem> items = mixedItems();
        Level l = build(st, items);
        ASSERT_NE(l.hwnd, 0);
        const Handle dc = l.w->hDC();
        const std::vector<Color> base = pixelsOf(desk, dc, l.W, l.H);
        const int row = l.H / static_cast<int>(items.size() + 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            l.w->Cls();
            FormCanvas canvas(*l.w);
            HighlightRequest r;
            r.bandTop = 2 + row * static_cast<int>(i);
            r.caption = items[i].caption;
            r.hotKey = items[i].hotKey;
            r.enabled = items[i].enabled;
            r.checked = items[i].checked;
            r.isSubMenu = items[i].style == tsSubMenu;
            const Rect band = PaintItemHighlight(canvas, l.w->look(), true, r);
            EXPECT_GE(band.top, 0);
            EXPECT_LE(band.bottom, l.H);
            EXPECT_EQ(band.left, 0);
            EXPECT_EQ(band.right, l.W);
            const std::vector<Color> lit = pixelsOf(desk, dc, l.W, l.H);
            int changed = 0;
            for (int y = 0; y < l.H; ++y)
                for (int x = 0; x < l.W; ++x)
                    if (lit[static_cast<std::size_t>(y) * l.W + x] != base[static_cast<std::size_t>(y) * l.W + x]) {
                        ++changed;
                        ASSERT_TRUE(y >= band.top && y < band.bottom)
                            << "item " << i << " pixel " << x << "," << y << " outside rows " << band.top << ".."
                            << band.bottom;
                    }
            EXPECT_GT(changed, 0) << "item " << i << " drew nothing";
        }
    }
}

}  // namespace
}  // namespace vm::testing
