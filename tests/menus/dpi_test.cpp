// Menus at the DPIs laptops run at: a level opens exactly where the host asked, stays flush with
// the screen's edges, and a level exactly as tall as its monitor lies whole on it, at 96, 120,
// 144 and 192 DPI (192 is the one whose twips per pixel, 7.5, is not a whole number).
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

class Dpi : public Menus, public ::testing::WithParamInterface<int> {
protected:
    double tpp() const { return 1440.0 / GetParam(); }
    // Before any control: the control reads the ratio when it starts.
    void SetUp() override {
        Menus::SetUp();
        desk.setTwipsPerPixel(tpp(), tpp());
    }
    Handle popUpAt(Velmora30& c, const std::u16string& key, int x, int y) {
        c.PopUpMenu(key, static_cast<float>(x * tpp()), static_cast<float>(y * tpp()));
        DoEvents();
        return c.m_OpenMenus.empty() ? 0 : static_cast<Handle>(c.m_OpenMenus.back());
    }
    // n caption rows, nothing else.
    static void tallMenu(Velmora30& c, const std::u16string& key, int n) {
        auto items = c.Menus()->Add(key)->MenuItems();
        for (int i = 1; i <= n; ++i) items->Add(tsMenuCaption, u"Row " + u16(std::to_string(i)));
    }
    Rect rectOf(Handle h) {
        Rect r;
        desk.GetWindowRect(h, r);
        return r;
    }
};

TEST_P(Dpi, ALevelOpensAtThePixelAskedForAndItsEventsSayWhereInTwips) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle h = popUpAt(c, u"File", 200, 120);
    ASSERT_NE(h, 0);
    const Rect r = rectOf(h);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 120);

    // The pointer's screen pixel comes back as the same twips the host would compute.
    moveTo(h, 30, kNewY);
    input->PressButton(vk::VK_LBUTTON);
    const auto down = std::find_if(log().events.begin(), log().events.end(), [](const Event& e) { return e.name == "Down"; });
    ASSERT_NE(down, log().events.end());
    EXPECT_FLOAT_EQ(down->x, static_cast<float>((r.left + 30) * tpp()));
    EXPECT_FLOAT_EQ(down->y, static_cast<float>((r.top + kNewY) * tpp()));
    input->ReleaseButton(vk::VK_LBUTTON);
}

TEST_P(Dpi, ALevelAskedForAtTheBottomRightCornerIsFlushWithBothEdges) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle h = popUpAt(c, u"File", desk.ScreenWidth() - 1, desk.ScreenHeight() - 1);
    ASSERT_NE(h, 0);
    const Rect r = rectOf(h);
    EXPECT_EQ(r.right, desk.ScreenWidth());
    EXPECT_EQ(r.bottom, desk.ScreenHeight());
}

TEST_P(Dpi, TheTallestLevelThatFitsLiesWholeOnItsMonitorAndOneRowMoreScrolls) {
    // A screen exactly as tall as a level of kRows rows at this DPI's spacing, from the pitch
    // of a level of one row.
    constexpr int kRows = 30;
    Velmora30& c = newControl();
    tallMenu(c, u"One", 1);
    const Handle one = popUpAt(c, u"One", 10, 10);
    ASSERT_NE(one, 0);
    const RowLayout& rows = *level(one)->look().rows;
    const int kFitting = level(one)->ScaleHeight() + (kRows - 1) * (rows.rowHeight + rows.spacing);
    c.HideMenus();
    desk.setScreenSize(1024, kFitting);
    tallMenu(c, u"Tall", kRows);
    tallMenu(c, u"Taller", kRows + 1);

    const Handle fits = popUpAt(c, u"Tall", 100, 300);
    ASSERT_NE(fits, 0);
    Rect r = rectOf(fits);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, kFitting);
    EXPECT_EQ(level(fits)->scroll_, nullptr) << "a level that fits does not scroll";
    c.HideMenus();

    const Handle tall = popUpAt(c, u"Taller", 100, 300);
    ASSERT_NE(tall, 0);
    r = rectOf(tall);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, kFitting);
    EXPECT_NE(level(tall)->scroll_, nullptr) << "a level taller than its monitor scrolls";
}

// The looks' fixed sizes at a DPI: the system's, or a monitor's own on a per-monitor desktop
// whose system DPI stays 96 (the level on the primary monitor then keeps every 96-DPI size).
struct MetricsCase {
    const char* name;
    int dpi;
    bool perMonitor;
    int iconColumn, spacing, tickW, tickH, hotKeyEnd;
};

class Metrics : public Menus, public ::testing::WithParamInterface<MetricsCase> {
protected:
    static constexpr Rect kPrimary{0, 0, 1024, 768}, kSecond{1024, 0, 2048, 768};
    void SetUp() override {
        Menus::SetUp();
        if (GetParam().perMonitor) {
            desk.setMonitors({kPrimary, kSecond});
            desk.setMonitorDpi(1, GetParam().dpi);
        } else {
            desk.setTwipsPerPixel(1440.0 / GetParam().dpi, 1440.0 / GetParam().dpi);
        }
    }
    // Pops "M" (a checked caption with a hot key, a sub-menu item) up at screen pixel (x, 100).
    std::shared_ptr<MenuLevel> popUpM(Velmora30& c, int x) {
        auto items = c.Menus()->Add(u"M")->MenuItems();
        items->Add(tsMenuCaption, u"Checked", VTrue, VTrue, -1, -1, -1, VFalse, u"", u"chk", 0, Variant(), u"", u"",
                   u"Ctrl+K");
        items->Add(tsSubMenu, u"More", VFalse, VTrue, -1, -1, -1, VFalse, u"Sub", u"more");
        c.Menus()->Add(u"Sub")->MenuItems()->Add(tsMenuCaption, u"One");
        const double tpp = desk.TwipsPerPixelX();
        c.PopUpMenu(u"M", static_cast<float>(x * tpp), static_cast<float>(100 * tpp));
        DoEvents();
        return c.m_OpenMenus.empty() ? nullptr : level(static_cast<Handle>(c.m_OpenMenus.back()));
    }
    // The box holding every pixel of colour c inside r of the level's image (empty: none).
    Rect boxOf(MenuLevel& l, const Rect& r, Color c) {
        Rect box{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (desk.windowPixel(l.hWnd(), x, y) == c)
                    box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
        return box;
    }
};

TEST_P(Metrics, TheFixedSizesFollowTheLevelsDpi) {
    const MetricsCase& m = GetParam();
    Velmora30& c = newControl();
    auto l = popUpM(c, m.perMonitor ? kSecond.left + 100 : 100);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->look().metrics.dpi, m.dpi);
    EXPECT_EQ(l->m_IconColumnWidth, m.iconColumn);
    EXPECT_EQ(l->m_MenuItemSpacing, m.spacing);

    // The tick of the checked item, black in the icon column.
    const LevelRow& first = *l->look().rows->find(1);
    const Rect tick = boxOf(*l, Rect{1, first.top, m.iconColumn, first.bottom}, rgb(0, 0, 0));
    EXPECT_EQ(tick.width(), m.tickW);
    EXPECT_EQ(tick.height(), m.tickH);
    // Its hot key text (black on the default look) ends hotKeyEnd pixels from the client's edge.
    const int W = l->ScaleWidth();
    const Rect hot = boxOf(*l, Rect{W / 2, first.top, W, first.bottom}, rgb(0, 0, 0));
    EXPECT_LE(hot.right, W - m.hotKeyEnd);
    EXPECT_GT(hot.right, W - m.hotKeyEnd - 8);

    // A highlight over the checked row, moved on to the next, leaves the row as it was painted
    // first: the highlight's band covers the scaled tick and box.
    const int nextTop = l->look().rows->find(2)->top;  // the next row's highlight starts there
    auto pixelsOfRow = [&] {
        std::vector<Color> px;
        for (int y = first.top; y < nextTop; ++y)
            for (int x = 0; x < W; ++x) px.push_back(desk.windowPixel(l->hWnd(), x, y));
        return px;
    };
    const std::vector<Color> before = pixelsOfRow();
    moveTo(l->hWnd(), W / 3, first.textTop + 2);
    ASSERT_EQ(l->m_CurItem, 1);
    EXPECT_NE(pixelsOfRow(), before) << "the highlight shows";
    moveTo(l->hWnd(), W / 3, l->look().rows->find(2)->textTop + 2);
    EXPECT_EQ(pixelsOfRow(), before);

    if (!m.perMonitor) return;
    // The same menu on the primary monitor keeps the system's 96-DPI sizes.
    c.HideMenus();
    c.PopUpMenu(u"M", 1500, 1500);
    DoEvents();
    ASSERT_FALSE(c.m_OpenMenus.empty());
    auto primary = level(static_cast<Handle>(c.m_OpenMenus.back()));
    EXPECT_EQ(primary->look().metrics.dpi, 96);
    EXPECT_EQ(primary->m_IconColumnWidth, 24);
    EXPECT_EQ(primary->m_MenuItemSpacing, 9);
}

const MetricsCase kMetricsCases[] = {
    {"System96", 96, false, 24, 9, 7, 6, 30},
    {"System144", 144, false, 36, 14, 11, 10, 45},
    {"System192", 192, false, 48, 18, 14, 12, 60},
    {"Monitor144", 144, true, 36, 14, 11, 10, 45},
    {"Monitor192", 192, true, 48, 18, 14, 12, 60},
};
INSTANTIATE_TEST_SUITE_P(Screens, Metrics, ::testing::ValuesIn(kMetricsCases),
                         [](const ::testing::TestParamInfo<MetricsCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, Dpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "dpi"; });

}  // namespace
}  // namespace vm::test
