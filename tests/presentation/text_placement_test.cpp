// Where captions, hot keys and sub-menu arrows land and in which colour: every look, both
// directions, enabled and disabled, in the base image and in the highlight.
#include "paint_fixture.h"

#include "presentation/text.h"

namespace vm::testing {
namespace {

// Whether colour c lies in columns x0..x1 (excluded) of rows y0..y1 (excluded).
bool inZone(Platform& p, Handle dc, int x0, int x1, int y0, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.GetPixel(dc, x, y) == c) return true;
    return false;
}

TEST_F(PaintTest, CaptionHotKeyAndArrowPlacesAndColours) {
    const Color ink = rgb(0xC0, 0, 0);  // the items' own fore colour
    const Color grey = desk.GetSysColor(COLOR_GRAYTEXT), black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    const std::pair<int, int> looks[] = {{tsMS2003, XPBlue}, {tsMSNet, XPOlive}, {tsMSIE, XPBlue}, {tsMSIE, XPSilver}};
    for (auto [s, t] : looks)
        for (bool rtl : {false, true})
            for (bool enabled : {true, false})
                for (bool highlight : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "style " << s << " theme " << t << " rtl " << rtl << " enabled "
                                                      << enabled << (highlight ? " highlight" : " base image"));
                    for (Form* f : loadedForms()) f->Unload();
                    PaintItem open{u"Open", u"Ctrl+O"}, more{u"More", u"", true, true, false, tsSubMenu};
                    for (PaintItem* it : {&open, &more}) {
                        it->enabled = enabled;
                        it->foreColor = 0x0000C0;
                    }
                    Level l = build(s, t, rtl, true, {open, more});
                    ASSERT_NE(l.hwnd, 0);
                    const Handle dc = l.w->hDC();
                    Color want = enabled ? ink : grey;
                    if (highlight && enabled) want = (s == tsMSIE && t != XPSilver) ? white : black;
                    const int W = l.W, c = 24, aw = 13;  // Marlett 10 pt is 13 pixels wide offscreen
                    const int wcap[2] = {MeasureTextWidth(dc, u"Open"), MeasureTextWidth(dc, u"More")};
                    const int wHot = MeasureTextWidth(dc, u"Ctrl+O");
                    for (int i = 0; i < 2; ++i) {
                        SCOPED_TRACE(i == 0 ? "caption with hot key" : "sub-menu item");
                        const LevelRow& row = *l.w->look().rows->find(static_cast<std::int16_t>(i + 1));
                        if (highlight) {
                            l.w->EraseHighlight();
                            l.w->m_MouseHighlight = true;
                            l.w->PaintHighlight(row.top, 0, l.w->items_[static_cast<std::size_t>(i)]);
                        }
                        const int y0 = row.textTop, y1 = row.textTop + 13;  // the text row
                        const int capL = rtl ? W - (c + 12) - wcap[i] : c + 12;
                        EXPECT_TRUE(inZone(desk, dc, capL, capL + wcap[i], y0, y1, want)) << "caption";
                        // Hot key text ends 30 pixels from the edge (begins, right to left), with
                        // nothing between it and the caption; the arrow sits 9 pixels from the edge
                        // and its mirrored place stays free.
                        const int hotL = rtl ? 30 : W - 30 - wHot;
                        const int arrowL = rtl ? 9 : W - aw - 9, arrowMirror = rtl ? W - aw - 9 : 9;
                        if (i == 0) {
                            EXPECT_TRUE(inZone(desk, dc, hotL, hotL + wHot, y0, y1, want)) << "hot key";
                            const int gapL = rtl ? hotL + wHot : capL + wcap[i], gapR = rtl ? capL : hotL;
                            ASSERT_LT(gapL, gapR);
                            EXPECT_FALSE(inZone(desk, dc, gapL, gapR, row.top, row.bottom, want)) << "between the texts";
                            EXPECT_FALSE(inZone(desk, dc, hotL - 3, hotL, y0, y1, want)) << "hot key starts late";
                            EXPECT_FALSE(inZone(desk, dc, hotL + wHot, hotL + wHot + 3, y0, y1, want))
                                << "hot key ends early";
                        } else {
                            EXPECT_TRUE(inZone(desk, dc, arrowL, arrowL + aw, row.top, row.bottom, want)) << "arrow";
                            EXPECT_FALSE(inZone(desk, dc, arrowMirror, arrowMirror + aw, row.top, row.bottom, want))
                                << "arrow side";
                        }
                    }
                }
}

// A system without Marlett (a Wine prefix without marlett.ttf): the font mapper gives the arrow
// font another face, and drawing "4" in it would show the digit. The arrows are drawn as shapes
// of the glyphs' size and colour in their cells instead, so the level looks exactly as with
// Marlett: the sub-menu arrow both ways and highlighted, the scroll arrows, and the check's tick.
TEST_F(PaintTest, WithoutMarlettTheArrowsAreDrawnAsTheSameShapes) {
    struct Case {
        const char* name;
        bool rtl, highlight;
        int captions;  // before the sub-menu item; enough of them make the level scroll
    } cases[] = {{"left to right", false, false, 2}, {"right to left", true, false, 2},
                 {"highlighted", false, true, 2}, {"scroll arrows", false, false, 60}};
    // Two desktops side by side (each keeps its own measurements), one of them without Marlett.
    OffscreenPlatform noMarlett;
    noMarlett.removeFace(u"Marlett");
    auto image = [&](OffscreenPlatform& d, const Case& k) {
        std::vector<Color> out;
        setPlatform(&d);
        d.setScreenSize(1024, 768);
        d.setDesktopPattern(desktopAt);
        {
            cMemDC a, m;
            LoadMenuBitmaps(a, m);
            std::vector<PaintItem> items{PaintItem{u"Done", u"", true, true, true, tsMenuCaption}};
            for (int i = 1; i < k.captions; ++i) items.push_back(PaintItem{u"Item", u""});
            items.push_back(PaintItem{u"More", u"", true, true, false, tsSubMenu});
            ShowLevelState st = state(tsMSIE, XPBlue, k.rtl, true);
            st.margins = &m;
            Level l = build(st, items, 1500, 300);
            if (l.w) {
                EXPECT_EQ(k.captions > 2, l.w->scroll_ != nullptr) << "the long level scrolls";
                if (k.highlight) {
                    l.w->m_MouseHighlight = true;
                    l.w->PaintHighlight(l.w->look().rows->find(static_cast<std::int16_t>(items.size()))->top, 0,
                                        l.w->items_.back());
                }
                out = pixelsOf(d, l.w->hDC(), l.W, l.H);
                out.push_back(static_cast<Color>(l.W));
            }
            for (Form* f : loadedForms()) f->Unload();
        }
        setPlatform(&desk);
        return out;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<Color> with = image(desk, k), without = image(noMarlett, k);
        ASSERT_FALSE(with.empty());
        EXPECT_TRUE(with == without) << "the level drawn without Marlett differs from the one with it";
    }
}

}  // namespace
}  // namespace vm::testing
