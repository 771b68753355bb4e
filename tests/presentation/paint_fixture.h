// A fresh offscreen desktop per test with a patterned background, the menu bitmaps loaded, and
// helpers that build one level through buildLevel and read its back buffer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/offscreen/offscreen_platform.h"
#include "runtime/form.h"
#include "presentation/mem_dc.h"
#include "presentation/palette.h"
#include "presentation/show_level.h"

namespace vm::testing {

// Every pixel of the desktop differs from its neighbours, so a shadow read from the wrong
// place shows.
inline Color desktopAt(int x, int y) { return rgb((x * 7 + 40) & 255, (y * 5 + 90) & 255, (x + 3 * y) & 255); }

struct Level {
    std::shared_ptr<frmMenu> w;
    Handle hwnd = 0;
    int W = 0, H = 0;
    Rect screen;  // the window's rectangle on the screen
    bool placedLeft = false;
};

class PaintTest : public ::testing::Test {
protected:
    PaintTest() {
        setPlatform(&desk);
        desk.setScreenSize(1024, 768);
        desk.setTwipsPerPixel(15, 15);
        desk.setDesktopPattern(desktopAt);
        arrows = std::make_unique<cMemDC>();
        margins = std::make_unique<cMemDC>();
        LoadMenuBitmaps(*arrows, *margins);
    }
    ~PaintTest() override {
        for (Form* f : loadedForms()) f->Unload();
        arrows.reset();
        margins.reset();
        setPlatform(nullptr);
    }

    ShowLevelState state(std::int32_t style, std::int32_t theme, bool rtl, bool shadows) {
        ShowLevelState st;
        st.defaultFont = std::make_shared<Font>();
        st.look.style = style;
        st.look.theme = theme;
        st.look.rightToLeft = rtl;
        st.look.menuShadows = shadows;
        st.margins = margins.get();
        return st;
    }

    Level build(ShowLevelState& st, const std::vector<PaintItem>& items, float x = 1500, float y = 1500,
                Handle parent = 0) {
        ShowLevelMenu m;
        m.menuIndex = 1;
        m.menuKey = u"M";
        m.items = items;
        ShowLevelResult r = buildLevel(st, m, x, y, 0, 0, parent, u"");
        Level l;
        l.w = r.window;
        l.hwnd = r.hwnd;
        if (l.w) {
            l.W = l.w->ScaleWidth();
            l.H = l.w->ScaleHeight();
            desk.GetWindowRect(l.w->hWnd(), l.screen);
            l.placedLeft = l.w->look().placedLeft;
        }
        return l;
    }

    Level build(std::int32_t style, std::int32_t theme, bool rtl, bool shadows, const std::vector<PaintItem>& items,
                float x = 1500, float y = 1500) {
        ShowLevelState st = state(style, theme, rtl, shadows);
        return build(st, items, x, y);
    }

    Color px(const Level& l, int x, int y) { return desk.GetPixel(l.w->hDC(), x, y); }

    // Three captions (the first one checked) and a separator after the first: rows at T 7, 32
    // and 54; the separator's T is 29.
    static std::vector<PaintItem> sampleItems() {
        PaintItem open{u"Open", u"", true, true, true, tsMenuCaption};
        PaintItem sep{u"", u"", true, true, false, tsMenuSeperator};
        PaintItem save{u"Save", u"", true, true, false, tsMenuCaption};
        PaintItem quit{u"Quit", u"", true, true, false, tsMenuCaption};
        return {open, sep, save, quit};
    }

    OffscreenPlatform desk;
    std::unique_ptr<cMemDC> arrows, margins;
};

// Every pixel of a W x H image on the DC, row by row.
inline std::vector<Color> pixelsOf(Platform& p, Handle dc, int W, int H) {
    std::vector<Color> out;
    p.ReadPixels(dc, Rect{0, 0, W, H}, out);
    return out;
}

// The 14 pixels of the tick in the cell (left..right, top..bottom).
inline std::vector<Point> tickPixels(int left, int right, int top, int bottom) {
    const int x = static_cast<int>(roundHalfEven((right - left) / 2.0 + left - 2));
    const int y = static_cast<int>(roundHalfEven((bottom - top) / 2.0 + top + 2));
    return {{x - 2, y - 3}, {x - 2, y - 2}, {x - 1, y - 2}, {x - 1, y - 1}, {x, y - 1},     {x, y},     {x + 1, y - 1},
            {x + 1, y - 2}, {x + 2, y - 2}, {x + 2, y - 3}, {x + 3, y - 3}, {x + 3, y - 4}, {x + 4, y - 4}, {x + 4, y - 5}};
}

}  // namespace vm::testing
