// The control's placement on a real desktop set to VM_DPI (ctest runs this suite once per DPI, each
// on a prefix of its own): a level opens at the pixel asked for, flush with the screen's right and
// bottom edges when asked for at its corner, the tallest level that fits lies whole on the
// screen while one row more scrolls, and a caption of 65,000 characters keeps its level on the
// monitor's work area.
#include <cstdlib>
#include <memory>
#include <string>

#include "control/velmora30.h"
#include "interaction/menu_level.h"
#include "interaction/tooltip.h"
#include "presentation/level_colours.h"
#include "runtime/user_control.h"
#include "tests/e2e/real_desktop.h"
#include "tests/e2e/screen.h"

namespace vm::e2e {
namespace {

int wantedDpi() {
    const char* v = std::getenv("VM_DPI");
    return v && *v ? std::atoi(v) : 96;
}

class ScreenDpi : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.open();
        control_ = std::make_unique<Velmora30>(std::make_shared<SimpleContainerSite>());
        control_->InitProperties();
        auto items = control_->Menus()->Add(u"M")->MenuItems();
        for (const char16_t* caption : {u"Open", u"Save", u"Quit"}) items->Add(tsMenuCaption, caption);
    }
    void TearDown() override {
        if (control_) control_->HideMenus();
        control_.reset();
        for (Form* f : loadedForms()) f->Unload();
        desktop_.close();
    }

    Platform& p() { return desktop_.platform(); }
    Velmora30& c() { return *control_; }
    double tpp() { return p().TwipsPerPixelX(); }

    // n caption rows.
    void rowsMenu(const std::u16string& key, int n) {
        auto items = c().Menus()->Add(key)->MenuItems();
        for (int i = 1; i <= n; ++i) items->Add(tsMenuCaption, u"Row " + u16(std::to_string(i)));
    }
    // Pops key up at screen pixel (x, y); its level, or null.
    std::shared_ptr<MenuLevel> popUp(const std::u16string& key, int x, int y) {
        c().PopUpMenu(key, static_cast<float>(x * tpp()), static_cast<float>(y * tpp()));
        if (!desktop_.input().WaitFor([&] { return !c().m_OpenMenus.empty(); }, 3000)) return nullptr;
        return std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(static_cast<Handle>(c().m_OpenMenus.back())));
    }
    Rect rectOf(const std::shared_ptr<MenuLevel>& l) {
        Rect r;
        p().GetWindowRect(l->hWnd(), r);
        return r;
    }

private:
    RealDesktop desktop_;
    std::unique_ptr<Velmora30> control_;
};

TEST_F(ScreenDpi, RunsAtTheDpiItsPrefixWasGiven) {
    EXPECT_DOUBLE_EQ(tpp(), 1440.0 / wantedDpi()) << "the prefix's LogPixels did not take";
}

TEST_F(ScreenDpi, ALevelOpensAtThePixelAskedFor) {
    auto l = popUp(u"M", 200, 120);
    ASSERT_NE(l, nullptr);
    const Rect r = rectOf(l);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 120);
}

TEST_F(ScreenDpi, ALevelAskedForAtTheBottomRightCornerIsFlushWithBothEdges) {
    auto l = popUp(u"M", p().ScreenWidth() - 1, p().ScreenHeight() - 1);
    ASSERT_NE(l, nullptr);
    const Rect r = rectOf(l);
    EXPECT_EQ(r.right, p().ScreenWidth());
    EXPECT_EQ(r.bottom, p().ScreenHeight());
}

TEST_F(ScreenDpi, TheTallestLevelThatFitsLiesWholeOnTheScreenAndOneRowMoreScrolls) {
    // The pitch of a row at this DPI's font, from a level of one row.
    rowsMenu(u"One", 1);
    auto one = popUp(u"One", 10, 10);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->look().rows, nullptr);
    const int pitch = one->look().rows->rowHeight + one->look().rows->spacing;
    const int oneRow = one->ScaleHeight();  // 7 + pitch - 5, with the shadow's 4
    c().HideMenus();
    const int screenH = p().ScreenHeight();
    const int n = (screenH - (oneRow - pitch)) / pitch;
    rowsMenu(u"Fits", n);
    rowsMenu(u"Taller", n + 1);

    auto fits = popUp(u"Fits", 100, screenH - 100);
    ASSERT_NE(fits, nullptr);
    Rect r = rectOf(fits);
    EXPECT_GE(r.top, 0) << "its first row would be off the screen";
    EXPECT_EQ(r.bottom, screenH);
    EXPECT_EQ(fits->scroll_, nullptr);
    c().HideMenus();

    auto tall = popUp(u"Taller", 100, 100);
    ASSERT_NE(tall, nullptr);
    r = rectOf(tall);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, screenH);
    EXPECT_NE(tall->scroll_, nullptr);
}

TEST_F(ScreenDpi, TheLooksFixedSizesFollowTheDpi) {
    struct Sizes {
        int dpi, iconColumn, spacing, tickW, tickH, shadow, shadowBelow;
    };
    static constexpr Sizes kSizes[] = {{96, 24, 9, 7, 6, 3, 4},
                                       {120, 30, 11, 9, 8, 4, 5},
                                       {144, 36, 14, 11, 10, 5, 6},
                                       {192, 48, 18, 14, 12, 6, 8}};
    const Sizes* want = nullptr;
    for (const Sizes& s : kSizes)
        if (s.dpi == wantedDpi()) want = &s;
    ASSERT_NE(want, nullptr) << "no sizes for " << wantedDpi() << " DPI";

    auto items = c().Menus()->Add(u"Checked")->MenuItems();
    items->Add(tsMenuCaption, u"Checked", VTrue, VTrue, -1, -1, -1, VFalse, u"", u"chk");
    auto l = popUp(u"Checked", 200, 120);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_IconColumnWidth, want->iconColumn);
    EXPECT_EQ(l->m_MenuItemSpacing, want->spacing);

    // The tick with its check box (both black on this look) in the icon column of the image.
    const LevelRow& row = *l->look().rows->find(1);
    const Block image(p(), Rect{0, 0, l->ScaleWidth(), l->ScaleHeight()}, l->hDC());
    Rect tick{want->iconColumn, row.bottom, 0, row.top};
    const int aboveShadow = l->ScaleHeight() - want->shadowBelow;  // the bottom shadow over the screen may be black
    for (int y = row.top; y <= row.bottom && y < aboveShadow; ++y)
        for (int x = 1; x < want->iconColumn; ++x)
            if (image.at(x, y) == rgb(0, 0, 0))
                tick = Rect{std::min(tick.left, x), std::min(tick.top, y), std::max(tick.right, x + 1),
                            std::max(tick.bottom, y + 1)};
    EXPECT_EQ(tick.width(), want->tickW);
    EXPECT_EQ(tick.height(), want->tickH);

    // The border's right column and bottom row; past them the shadow, as deep as its room.
    const int W = l->ScaleWidth(), H = l->ScaleHeight();
    EXPECT_EQ(H - l->look().rows->height, want->shadowBelow);
    const Color border = levelBorder(l->look());
    int right = W - 1;
    while (right > 0 && image.at(right, row.textTop) != border) --right;
    int bottom = H - 1;
    while (bottom > 0 && image.at(W / 2, bottom) != border) --bottom;
    EXPECT_EQ(W - 1 - right, want->shadow);
    EXPECT_EQ(H - 1 - bottom, want->shadow);
}

TEST_F(ScreenDpi, TheTooltipsPaddingAndShadowRoomFollowTheDpi) {
    struct Pads {
        int dpi, padW, padH, textLeft, shadow, shadowBelow;
    };
    static constexpr Pads kPads[] = {{96, 16, 12, 6, 3, 4}, {120, 20, 15, 8, 4, 5}, {144, 24, 18, 9, 5, 6}, {192, 32, 24, 12, 6, 8}};
    const Pads* want = nullptr;
    for (const Pads& k : kPads)
        if (k.dpi == wantedDpi()) want = &k;
    ASSERT_NE(want, nullptr) << "no sizes for " << wantedDpi() << " DPI";

    ToolTipHost tip;
    tip.m_TwipsPerPixelX = tip.m_TwipsPerPixelY = static_cast<float>(tpp());
    ASSERT_TRUE(tip.ShowToolTip(u"Hello", 200, 120));
    frmToolTip& w = *tip.m_ToolTipForm;
    const int lw = w.txtToolTip.Width(), lh = w.txtToolTip.Height();
    Rect r;
    ASSERT_TRUE(p().GetWindowRect(w.hWnd(), r));
    EXPECT_EQ(r.width(), lw + want->padW);
    EXPECT_EQ(r.height(), lh + want->padH);
    EXPECT_EQ(w.txtToolTip.Left, want->textLeft);
    EXPECT_EQ(w.Shape1.Width, r.width() - want->shadow);
    EXPECT_EQ(w.Shape1.Height, r.height() - want->shadowBelow);
    tip.ClearToolTip();
}

TEST_F(ScreenDpi, ALevelWithAHugeCaptionStaysWithinTheWorkArea) {
    std::u16string caption;
    while (caption.size() < 65000) caption += u"caption ";
    caption.resize(65000);
    auto items = c().Menus()->Add(u"Huge")->MenuItems();
    items->Add(tsMenuCaption, u"Cut");
    items->Add(tsMenuCaption, caption);
    MonitorInfo mi;
    ASSERT_TRUE(p().GetMonitorInfo(p().MonitorFromPoint(vm::Point{300, 100}, mon::MONITOR_DEFAULTTONEAREST), mi));

    auto l = popUp(u"Huge", 300, 100);
    ASSERT_NE(l, nullptr);
    const Rect r = rectOf(l);
    EXPECT_GE(r.left, mi.monitor.left);
    EXPECT_LE(r.right, mi.monitor.right);
    EXPECT_LE(r.width(), mi.work.width());
}

}  // namespace
}  // namespace vm::e2e
