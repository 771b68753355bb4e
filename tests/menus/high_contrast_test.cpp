// The user's high-contrast setting on the offscreen desktop: the levels and the tooltip take the
// system's colours alone, with no gradient and no blended shadow; and the tooltip's text and
// background always come from one source.
#include <set>

#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

// A black scheme whose every colour differs from the palette's and from the others.
struct Scheme {
    Color menu = rgb(0, 0, 0), menuText = rgb(255, 255, 255), highlight = rgb(26, 235, 255),
          highlightText = rgb(1, 2, 3), grayText = rgb(63, 242, 63), infoBack = rgb(8, 8, 8),
          infoText = rgb(250, 250, 250);
};

class HighContrast : public Menus {
protected:
    void useScheme(bool flag) {
        desk.setSysColor(COLOR_MENU, scheme.menu);
        desk.setSysColor(COLOR_MENUTEXT, scheme.menuText);
        desk.setSysColor(COLOR_HIGHLIGHT, scheme.highlight);
        desk.setSysColor(COLOR_HIGHLIGHTTEXT, scheme.highlightText);
        desk.setSysColor(COLOR_GRAYTEXT, scheme.grayText);
        desk.setSysColor(COLOR_INFOBK, scheme.infoBack);
        desk.setSysColor(COLOR_INFOTEXT, scheme.infoText);
        desk.setHighContrast(flag);
    }
    // Every colour of the window's pixels inside r (window coordinates).
    std::set<Color> coloursIn(Handle h, Rect r) {
        std::set<Color> s;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) s.insert(desk.windowPixel(h, x, y));
        return s;
    }
    std::set<Color> coloursOf(Handle h) {
        Rect rc;
        desk.GetWindowRect(h, rc);
        return coloursIn(h, Rect{0, 0, rc.width(), rc.height()});
    }
    static std::string list(const std::set<Color>& s) {
        std::string out;
        for (Color c : s) out += std::to_string(c) + " ";
        return out;
    }
    // The sample "File" menu, with a checked item and an item in a colour of the host's own, shown
    // in the look style with shadows, with the flag as given.
    Handle showFile(bool flag, std::int32_t style) {
        useScheme(flag);
        Velmora30& c = newControl();
        sampleMenus(c);
        auto file = c.Menus()->Item(Variant::string(u"File"))->MenuItems();
        file->Item(Variant::string(u"new"))->SetChecked(VTrue);
        file->Item(Variant::string(u"exit"))->SetForeColor(rgb(200, 0, 0));
        c.SetVisualStyle(style);
        c.SetMenuShadows(VTrue);
        return popUp(c, u"File");
    }
    Scheme scheme;
};

// Each look, its base image and its highlight: nothing but the scheme's colours, where the
// palette's looks draw gradients, bands, their own colours and blended shadows.
TEST_F(HighContrast, EveryLookDrawsOnlyTheSystemsColours) {
    for (std::int32_t style : {tsMS2003, tsMSNet, tsMSIE}) {
        SCOPED_TRACE("visual style " + std::to_string(style));
        const Handle top = showFile(true, style);
        ASSERT_NE(top, 0);
        const std::set<Color> base = coloursOf(top);
        const std::set<Color> want{scheme.menu, scheme.menuText, scheme.grayText};
        EXPECT_EQ(base, want) << "the base image holds " << list(base);

        input->TapKey(vk::VK_DOWN);  // New, checked, on the highlight
        ASSERT_EQ(level(top)->m_CurItem, 1);
        const std::set<Color> lit = coloursOf(top);
        for (Color k : {scheme.highlight, scheme.highlightText})
            EXPECT_TRUE(lit.count(k)) << "no " << k << " in " << list(lit);
        for (Color k : lit)
            EXPECT_TRUE(k == scheme.highlight || k == scheme.highlightText || want.count(k))
                << k << " is none of the system's colours";
        controls.back().control->CloseMenus();
    }
}

// Without the flag the same scheme changes nothing of the palette's look: its background, its
// gradient strip and its shadow stay.
TEST_F(HighContrast, WithoutTheFlagTheLookKeepsItsPalette) {
    const Handle top = showFile(false, tsMS2003);
    ASSERT_NE(top, 0);
    Rect rc;
    desk.GetWindowRect(top, rc);
    const std::set<Color> strip = coloursIn(top, Rect{2, 3, 20, 4});
    EXPECT_GT(strip.size(), 1u) << "the gradient strip is gone";
    EXPECT_EQ(desk.windowPixel(top, rc.width() - 25, kExitY - 8), MenuBackColor(tsMS2003, XPBlue).color());
    EXPECT_EQ(desk.windowPixel(top, 0, 0), MenuBorderColor(tsMS2003, XPBlue).color());
    EXPECT_FALSE(coloursIn(top, Rect{rc.width() - 3, 10, rc.width(), 20}).count(MenuBackColor(tsMS2003, XPBlue).color()))
        << "no shadow right of the border";
}

// The tooltip's text and background: the system's pair under high contrast whatever the host
// chose; on the system's background the system's text rather than a fixed black; the host's own
// pair when it chose the background.
TEST_F(HighContrast, TheTooltipTakesItsTextAndBackgroundFromOneSource) {
    const Color green = rgb(10, 200, 30), red = rgb(200, 0, 0);
    struct Case {
        const char* name;
        bool flag;
        OleColor back, fore;
        Color wantBack, wantInk;
        bool shadow;
    } cases[] = {
        {"high contrast over the host's colours", true, green, red, scheme.infoBack, scheme.infoText, false},
        {"the defaults on a dark scheme", false, 0x80000018u, 0, scheme.infoBack, scheme.infoText, true},
        {"the host's background and black text", false, green, 0, green, rgb(0, 0, 0), true},
        {"the host's pair", false, green, red, green, red, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        useScheme(k.flag);
        Velmora30& c = newControl();
        c.SetToolTipBackColor(k.back);
        c.SetToolTipForeColor(k.fore);
        ASSERT_TRUE(c.ShowToolTip(u"Opens a file", 200, 200));
        DoEvents();
        const Handle tip = c.m_ToolTipForm->hWnd();
        Rect rc;
        desk.GetWindowRect(tip, rc);
        EXPECT_EQ(desk.windowPixel(tip, 3, 3), k.wantBack);
        const std::set<Color> label = coloursIn(tip, Rect{6, 4, rc.width() - 10, rc.height() - 8});
        EXPECT_EQ(label, (std::set<Color>{k.wantBack, k.wantInk})) << "the label holds " << list(label);
        // The shadow's darkest column lies just right of the border.
        EXPECT_EQ(desk.windowPixel(tip, rc.width() - 3, rc.height() / 2) != k.wantBack, k.shadow);
        c.ClearToolTip();
    }
}

}  // namespace
}  // namespace vm::test
