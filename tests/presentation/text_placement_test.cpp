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

}  // namespace
}  // namespace vm::testing
