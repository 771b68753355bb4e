// Menu levels on the real desktop, read back from the screen: border, background, icon column
// (band or stretched strip), check box and tick, separator, the shadow over a patterned
// background, and the highlight box that the real pointer brings, for all nine looks, left to
// right and right to left, with and without shadows. Text is drawn with real fonts, so caption
// pixels are only checked for being there.
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "control/velmora30.h"
#include "interaction/hook_registry.h"
#include "interaction/menu_level.h"
#include "keyboard/key_names.h"
#include "runtime/subclass_server.h"
#include "runtime/user_control.h"
#include "presentation/palette.h"
#include "presentation/text.h"
#include "tests/e2e/real_desktop.h"
#include "tests/e2e/screen.h"
#include "tests/support/margin_strips.h"
#include "tests/support/palette_table.h"

namespace vm::e2e {
namespace {

Color strip(int t, int x) { return marginStripColor(t, x); }

// The 14 pixels of the tick drawn in an icon cell of no width whose top-left corner is (xi, yi).
std::vector<Point> tickAt(int xi, int yi) {
    const int x = xi - 2, y = yi + 2;
    return {{x - 2, y - 3}, {x - 2, y - 2}, {x - 1, y - 2}, {x - 1, y - 1}, {x, y - 1},     {x, y},     {x + 1, y - 1},
            {x + 1, y - 2}, {x + 2, y - 2}, {x + 2, y - 3}, {x + 3, y - 3}, {x + 3, y - 4}, {x + 4, y - 4}, {x + 4, y - 5}};
}

struct Level {
    std::shared_ptr<frmMenu> w;
    Handle hwnd = 0;
    Rect screen;
    int W = 0, H = 0;
    bool placedLeft = false;
};

// A control of its own (user mode, no host form: popping up needs none) whose menu "M" holds
// three captions (the first one checked) and a separator after the first.
class ScreenPaint : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.open();
        background_ = std::make_unique<Background>(p());
        ASSERT_TRUE(waitForPattern(p(), input(), Rect{0, 0, 720, 260})) << "the background never reached the screen";

        control_ = std::make_unique<Velmora30>(std::make_shared<SimpleContainerSite>());
        control_->InitProperties();
        control_->SetAutoSelectTheme(VFalse);
        auto items = control_->Menus()->Add(u"M")->MenuItems();
        items->Add(tsMenuCaption, u"Open", VTrue, VTrue, -1, -1, -1, VFalse, u"", u"open");
        items->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep");
        items->Add(tsMenuCaption, u"Save", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"save");
        items->Add(tsMenuCaption, u"Quit", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"quit");
    }
    void TearDown() override {
        if (control_) unloadLevels();
        control_.reset();
        background_.reset();
        for (Form* f : loadedForms()) f->Unload();
        desktop_.close();
    }

    Platform& p() { return desktop_.platform(); }
    InputDriver& input() { return desktop_.input(); }
    Velmora30& c() { return *control_; }

    void look(std::int32_t style, std::int32_t theme, bool rtl, bool shadows) {
        c().SetVisualStyle(style);
        c().SetTheme(theme);
        c().SetRightToLeft(toVBool(rtl));
        c().SetMenuShadows(toVBool(shadows));
    }

    // Pops "M" up at (x, y) twips and waits until the screen shows exactly the level's back buffer.
    Level popUp(float x, float y) {
        Level l;
        c().PopUpMenu(u"M", x, y);
        if (!input().WaitFor([&] { return !c().m_OpenMenus.empty(); }, 3000)) return l;
        l.hwnd = c().m_OpenMenus.back();
        l.w = std::dynamic_pointer_cast<frmMenu>(findLoadedForm(l.hwnd));
        if (!l.w) return Level{};
        l.W = l.w->ScaleWidth();
        l.H = l.w->ScaleHeight();
        p().GetWindowRect(l.hwnd, l.screen);
        l.placedLeft = l.w->look().placedLeft;
        shown_.push_back(l.screen);
        EXPECT_TRUE(waitShowsBackBuffer(l)) << "level never painted: " << differenceFromBackBuffer(l);
        return l;
    }

    std::string differenceFromBackBuffer(Level& l) {
        const Rect onScreen = clipToScreen(p(), l.screen);
        const Rect inWindow{onScreen.left - l.screen.left, onScreen.top - l.screen.top,
                            onScreen.right - l.screen.left, onScreen.bottom - l.screen.top};
        return Block(p(), onScreen).firstDifference(Block(p(), inWindow, l.w->hDC()));
    }
    bool waitShowsBackBuffer(Level& l) {
        return input().WaitFor([&] { return differenceFromBackBuffer(l).empty(); }, 3000);
    }

    // Closes every level and waits until the background is whole again where they were, so the
    // next level's shadows are read from the pattern.
    void unloadLevels() {
        c().HideMenus();
        for (const Rect& r : shown_)
            EXPECT_TRUE(waitForPattern(p(), input(), r)) << "the background did not come back";
        shown_.clear();
    }

    std::unique_ptr<Background> background_;

private:
    RealDesktop desktop_;
    std::unique_ptr<Velmora30> control_;
    std::vector<Rect> shown_;
};

struct Direction {
    const char* name;
    bool rtl, shadows;
    float x;  // twips; right to left, 0 opens flush right and 9000 opens to the left
    bool wantPlacedLeft;
};
const Direction kDirections[] = {
    {"LtrShadows", false, true, 1500, false},        {"LtrFlat", false, false, 1500, false},
    {"RtlShadows", true, true, 0, false},            {"RtlFlat", true, false, 0, false},
    {"RtlPlacedLeftShadows", true, true, 9000, true}, {"RtlPlacedLeftFlat", true, false, 9000, true},
};
const char* const kStyleNames[] = {"MS2003", "MSNet", "MSIE"};
const char* const kThemeNames[] = {"XPBlue", "XPSilver", "XPOlive"};

using LookCase = std::tuple<Direction, int, int>;  // direction, style, theme

class EveryLook : public ScreenPaint, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EveryLook, BaseImageShadowAndHighlightOnTheScreen) {
    const auto& [d, s, t] = GetParam();
    look(s, t, d.rtl, d.shadows);
    Level l = popUp(d.x, 1500);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(l.placedLeft, d.wantPlacedLeft);
    ASSERT_EQ(l.screen.width(), l.W);

    // Rows follow the real font's line height ht: captions at text tops 7, 19 + ht and
    // 28 + 2 ht, the separator's running top 16 + ht.
    const int ht = MeasureLineHeight(l.w->hDC());
    ASSERT_GT(ht, 8);
    ASSERT_EQ(l.H, 32 + 3 * ht + (d.shadows ? 4 : 0)) << "line height " << ht;
    const int W = l.W, H = l.H, c = 24;
    const int B = d.shadows ? H - 4 : H - 1;
    const int R = (d.shadows && !l.placedLeft) ? W - 4 : W - 1;
    const Color border = test::paletteColor(test::Table::MenuBorder, s, t);
    const Color back = test::paletteColor(test::Table::MenuBack, s, t);

    Block shot(p(), clipToScreen(p(), l.screen));
    ASSERT_EQ(shot.width(), W) << "the whole level must be on the screen";
    auto px = [&](int x, int y) { return shot.at(x, y); };

    for (auto [x, y] : {std::pair{0, 0}, {R, 0}, {0, B}, {R, B}, {R / 2, 0}, {R / 2, B}, {0, B / 2}, {R, B / 2}})
        EXPECT_EQ(hex(px(x, y)), hex(border)) << "border at " << x << "," << y;
    EXPECT_EQ(hex(px(R / 2, 1)), hex(back));
    EXPECT_EQ(hex(px(R - 1, 1)), hex(back));
    EXPECT_EQ(hex(px(R / 2, B - 1)), hex(back));

    // Icon column.
    const int x0 = d.rtl ? R - c : 1;
    if (s == tsMS2003) {
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(hex(px(x0 + x, 2)), hex(strip(t, x))) << "strip x " << x;
            EXPECT_EQ(hex(px(x0 + x, B - 2)), hex(strip(t, x))) << "strip x " << x;
        }
        EXPECT_EQ(hex(px(x0 + 5, B - 1)), hex(back)) << "the strip ends a row above the border";
        EXPECT_EQ(hex(px(d.rtl ? x0 - 1 : x0 + 24, 2)), hex(back));
    } else if (s == tsMSNet) {
        const Color face = test::themeFaceColor(t);
        const int l0 = d.rtl ? R - c - 1 : 1, r0 = d.rtl ? R - 1 : c + 1;
        for (auto [x, y] : {std::pair{l0, 2}, {r0, 2}, {l0, B - 1}, {r0, B - 1}})
            EXPECT_EQ(hex(px(x, y)), hex(face)) << "band at " << x << "," << y;
        EXPECT_EQ(hex(px(d.rtl ? l0 - 1 : r0 + 1, 2)), hex(back));
    } else {
        EXPECT_EQ(hex(px(1, 2)), hex(back));
        EXPECT_EQ(hex(px(R - 1, 2)), hex(back));
    }

    // Check box and tick of the first (checked) item, an empty icon cell at (xi, yi).
    int xi = 13;
    if (d.rtl) xi = d.shadows ? (l.placedLeft ? W - 12 : W - 16) : W - 13;
    const int yi = static_cast<int>(roundHalfEven(6.5 + ht / 2.0));
    const Color frame = test::paletteColor(test::Table::CheckFrame, s, t);
    const Color fill = test::paletteColor(test::Table::CheckFill, s, t);
    // (The tick covers part of the frame: these are the pixels it leaves.)
    for (auto [x, y] : {std::pair{xi - 2, yi - 3}, {xi + 1, yi - 3}, {xi - 2, yi - 1}, {xi + 1, yi + 1}, {xi - 1, yi - 3}})
        EXPECT_EQ(hex(px(x, y)), hex(frame)) << "check frame at " << x << "," << y;
    EXPECT_EQ(hex(px(xi - 1, yi - 2)), hex(fill));
    EXPECT_EQ(hex(px(xi - 1, yi - 1)), hex(fill));
    EXPECT_NE(px(xi - 3, yi - 1), fill) << "the box is four pixels wide";
    EXPECT_NE(px(xi + 2, yi - 1), frame);
    // Around the icon cell the tick is black, and so is nothing else but a black box frame (the
    // frame of the classic look is black). boxTop: the frame's top row.
    auto strayBlack = [&](const Block& b, int boxTop) {
        std::set<std::pair<int, int>> tick, stray;
        for (Point q : tickAt(xi, yi)) {
            tick.insert({q.x, q.y});
            if (b.at(q.x, q.y) != rgb(0, 0, 0)) stray.insert({q.x, q.y});  // a tick pixel missing
        }
        auto onFrame = [&](int x, int y) {
            const bool inside = x >= xi - 2 && x <= xi + 1 && y >= boxTop && y <= yi + 1;
            return frame == rgb(0, 0, 0) && inside && (x == xi - 2 || x == xi + 1 || y == boxTop || y == yi + 1);
        };
        for (int y = 2; y < 2 + ht + 10; ++y)
            for (int x = std::max(0, xi - 12); x < std::min(W, xi + 12); ++x)
                if (b.at(x, y) == rgb(0, 0, 0) && !tick.count({x, y}) && !onFrame(x, y)) stray.insert({x, y});
        return stray;
    };
    EXPECT_EQ(strayBlack(shot, yi - 3), (std::set<std::pair<int, int>>{})) << "missing or stray tick pixels";

    // Separator: at its running top less D with shadows, at the running top without.
    const int ts = 16 + ht;
    const int ys = d.shadows ? ts - 5 : ts;
    const Color sep = test::paletteColor(test::Table::Separator, s, t);
    const int sl = d.rtl ? 4 : c + 4;
    const int sr = d.rtl ? (d.shadows ? W - (c + 7) : W - (c + 1)) : (d.shadows ? W - 7 : W - 1);
    EXPECT_EQ(hex(px(sl, ys)), hex(sep));
    EXPECT_EQ(hex(px((sl + sr) / 2, ys)), hex(sep));
    EXPECT_EQ(hex(px(sr - 1, ys)), hex(sep));
    EXPECT_NE(px(sl - 1, ys), sep);
    if (d.shadows && !d.rtl) EXPECT_EQ(hex(px(sr, ys)), hex(back)) << "the line's end pixel is not drawn";
    EXPECT_NE(px(sl, d.shadows ? ts : ts - 5), sep);

    // Each caption left some ink in its text area.
    for (int yt : {7, 19 + ht, 28 + 2 * ht}) {
        const int left = d.rtl ? 2 : c + 12, right = d.rtl ? W - (c + 12) : R;
        int ink = 0;
        for (int y = yt; y < yt + ht; ++y)
            for (int x = left; x < right; ++x) ink += px(x, y) != back;
        EXPECT_GT(ink, 0) << "caption at text top " << yt;
    }

    // Shadow: the background under the margins, darkened by level.
    if (d.shadows) {
        auto under = [&](int x, int y) { return patternAt(l.screen.left + x, l.screen.top + y); };
        int wrong = 0;
        if (!l.placedLeft) {
            for (int i = 0; i < 3; ++i)
                for (int y = 0; y < H - 3; ++y) {
                    const RGBTriple q = MenuShadowShade(s, t, i);
                    const Color want = y <= 2 ? under(W - 3 + i, y) : darken(under(W - 3 + i, y), q.r, q.g, q.b);
                    if (px(W - 3 + i, y) != want && wrong++ < 5)
                        ADD_FAILURE() << "right shadow " << i << "," << y << ": " << hex(px(W - 3 + i, y)) << " not "
                                      << hex(want);
                }
        } else {
            EXPECT_EQ(hex(px(W - 1, 10)), hex(border)) << "placed left: no right shadow, border on the last column";
        }
        for (int j = 0; j < 3; ++j)
            for (int x = 0; x < W; ++x) {
                const RGBTriple q = MenuShadowShade(s, t, j);
                const Color want = x <= 2 ? under(x, H - 3 + j) : darken(under(x, H - 3 + j), q.r, q.g, q.b);
                if (px(x, H - 3 + j) != want && wrong++ < 10)
                    ADD_FAILURE() << "bottom shadow " << x << "," << j << ": " << hex(px(x, H - 3 + j)) << " not "
                                  << hex(want);
            }
        EXPECT_EQ(wrong, 0);
    }

    // The real pointer on "Save" (band top 14 + ht) highlights it.
    const int a = 14 + ht;
    const int xh = (d.rtl && l.placedLeft) ? W - 3 : W - 6, yh = a + ht + 7;
    const Color hiFill = test::paletteColor(test::Table::HighlightFill, s, t);
    const Color edge = s == tsMSIE ? hiFill : test::paletteColor(test::Table::CheckFrame, s, t);
    input().MoveMouse(l.screen.left + W / 2, l.screen.top + a + 5 + ht / 2);
    ASSERT_TRUE(input().WaitFor([&] { return screenPixel(p(), l.screen.left + 3, l.screen.top + a + 1) == hiFill; }, 3000))
        << "no highlight under the pointer";
    ASSERT_TRUE(waitShowsBackBuffer(l));
    {
        Block lit(p(), l.screen);
        for (auto [x, y] : {std::pair{2, a}, {xh, a}, {2, yh}, {xh, yh}, {xh, a + 8}, {20, yh}})
            EXPECT_EQ(hex(lit.at(x, y)), hex(edge)) << "highlight edge at " << x << "," << y;
        EXPECT_EQ(hex(lit.at(3, a + 1)), hex(hiFill));
        EXPECT_EQ(hex(lit.at(xh - 1, yh - 1)), hex(hiFill));
        EXPECT_NE(lit.at(xh + 1, a + 8), hiFill);
        EXPECT_NE(lit.at(2, a - 1), hiFill);
        EXPECT_NE(lit.at(2, yh + 1), hiFill);
        if (d.shadows && !l.placedLeft) EXPECT_EQ(lit.at(W - 2, a + 8), shot.at(W - 2, a + 8)) << "shadow kept";
    }

    // On the checked item the highlighted box starts a row lower and the tick stays exactly
    // where the base image has it.
    input().MoveMouse(l.screen.left + W / 2, l.screen.top + 2 + 5 + ht / 2);
    ASSERT_TRUE(input().WaitFor([&] { return screenPixel(p(), l.screen.left + 3, l.screen.top + 3) == hiFill; }, 3000))
        << "no highlight on the checked item";
    ASSERT_TRUE(waitShowsBackBuffer(l));
    {
        Block lit(p(), l.screen);
        EXPECT_EQ(strayBlack(lit, yi - 2), (std::set<std::pair<int, int>>{})) << "missing or stray tick pixels";
        EXPECT_EQ(hex(lit.at(xi - 2, yi - 2)), hex(frame)) << "highlighted box from yi - 2";
        EXPECT_EQ(hex(lit.at(xi - 1, yi - 3)), hex(hiFill)) << "the base image's top frame row is highlight now";
    }

    // The empty row above the first band erases the highlight: the base image is back, shadows
    // included.
    input().MoveMouse(l.screen.left + W / 2, l.screen.top + 1);
    EXPECT_TRUE(input().WaitFor([&] { return Block(p(), l.screen).firstDifference(shot).empty(); }, 3000))
        << Block(p(), l.screen).firstDifference(shot);
    input().MoveMouse(kParked.x, kParked.y);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryLook,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::Values(0, 1, 2),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kStyleNames[std::get<1>(info.param)] + "_" + kThemeNames[std::get<2>(info.param)];
                         });

TEST_F(ScreenPaint, IconColumnStretchesTheStripToItsWidth) {
    look(tsMS2003, XPOlive, false, false);
    // One 20 x 16 image: a Long handle gives the control its sizes (column 28).
    const Handle iml = p().ImageListCreate(20, 16, 1);
    ASSERT_NE(iml, 0);
    {
        Handle screen = p().GetDC(0);
        Handle mem = p().CreateCompatibleDC(screen);
        Handle bmp = p().CreateCompatibleBitmap(screen, 20, 16);
        Handle old = p().SelectObject(mem, bmp);
        p().FillSolidRect(mem, Rect{0, 0, 20, 16}, rgb(200, 0, 0));
        p().SelectObject(mem, old);
        p().DeleteDC(mem);
        p().ReleaseDC(0, screen);
        ASSERT_EQ(p().ImageListAdd(iml, bmp, rgb(255, 0, 255)), 0);
        p().DeleteObject(bmp);
    }
    c().SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
    Level l = popUp(1500, 1500);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(c().m_IconColumnWidth, 28);
    Block shot(p(), l.screen);
    EXPECT_EQ(hex(shot.at(1, 2)), hex(strip(XPOlive, 0)));
    EXPECT_EQ(hex(shot.at(28, 2)), hex(strip(XPOlive, 23)));
    EXPECT_EQ(hex(shot.at(29, 2)), hex(test::paletteColor(test::Table::MenuBack, tsMS2003, XPOlive)));
    for (int x = 1; x <= 28; ++x) {
        bool fromStrip = false;
        for (int k = 0; k < 24; ++k) fromStrip |= shot.at(x, 2) == strip(XPOlive, k);
        EXPECT_TRUE(fromStrip) << "column " << x << " is " << hex(shot.at(x, 2));
    }
    // Stretched, not tiled or cut: left to right the strip never gets lighter by more than its
    // own one step back (the table's 12th entry).
    for (int x = 2; x <= 28; ++x) EXPECT_LE(redOf(shot.at(x, 2)), redOf(shot.at(x - 1, 2)) + 1) << x;
    unloadLevels();
    c().SetImageList(Variant::long_(0));
    p().ImageListDestroy(iml);
}

// A level pushed past the left edge: its shadow over the screen's part is the darkened
// background, and the columns off the screen read as white (taken from the window's own buffer,
// as no screen read can reach them).
TEST_F(ScreenPaint, ShadowOffTheScreenReadsWhite) {
    look(tsMSNet, XPBlue, false, true);
    Level l = popUp(-600, 1500);
    ASSERT_NE(l.hwnd, 0);
    ASSERT_LT(l.screen.left, 0);
    EXPECT_EQ(hex(p().GetPixel(l.w->hDC(), 5, l.H - 1)), hex(rgb(225, 225, 225))) << "white darkened by level 2";
    const int onScreen = -l.screen.left + 5;
    const RGBTriple q = MenuShadowShade(tsMSNet, XPBlue, 2);
    EXPECT_EQ(hex(screenPixel(p(), 5, l.screen.top + l.H - 1)),
              hex(darken(patternAt(5, l.screen.top + l.H - 1), q.r, q.g, q.b)));
    EXPECT_EQ(hex(p().GetPixel(l.w->hDC(), onScreen, l.H - 1)), hex(screenPixel(p(), 5, l.screen.top + l.H - 1)));
}

}  // namespace
}  // namespace vm::e2e
