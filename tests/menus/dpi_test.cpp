// Menus at the DPIs laptops run at: a level opens exactly where the host asked, stays flush with
// the screen's edges, and a level exactly as tall as its monitor lies whole on it, at 96, 120,
// 144 and 192 DPI (192 is the one whose twips per pixel, 7.5, is not a whole number).
#include "tests/menus/fixture.h"

#include "presentation/level_colours.h"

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
    // The shadow's depth (its strips and their unshaded lead) and its room below the rows, the
    // highlight box's margins from the client's left and right edges, the separator line's
    // thickness and a scroll area's padding beyond the row spacing.
    int shadow, shadowBelow, highlightLeft, highlightEnd, separatorLine, scrollPad;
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
        items->Add(tsMenuSeperator, u"-");
        items->Add(tsMenuCaption, u"Last");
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

TEST_P(Metrics, TheBorderShadowHighlightSeparatorAndScrollAreasFollowTheLevelsDpi) {
    const MetricsCase& m = GetParam();
    Velmora30& c = newControl();
    auto l = popUpM(c, m.perMonitor ? kSecond.left + 100 : 100);
    ASSERT_NE(l, nullptr);
    const LevelLook& look = l->look();
    const int W = l->ScaleWidth(), H = l->ScaleHeight();
    EXPECT_EQ(H - look.rows->height, m.shadowBelow) << "the shadow's room below the rows";

    // The border's right column and bottom row, read from the image; past them lies the shadow.
    const Color border = levelBorder(look);
    const int midY = look.rows->find(1)->textTop;
    int right = W - 1;
    while (right > 0 && desk.windowPixel(l->hWnd(), right, midY) != border) --right;
    int bottom = H - 1;
    while (bottom > 0 && desk.windowPixel(l->hWnd(), W / 2, bottom) != border) --bottom;
    EXPECT_EQ(W - 1 - right, m.shadow);
    EXPECT_EQ(H - 1 - bottom, m.shadow);
    auto px = [&](int x, int y) { return desk.windowPixel(l->hWnd(), x, y); };
    // The right shadow's last column: the screen beneath unchanged for its first `shadow` rows,
    // darkened from there on (compared with the screen once the level has gone).
    Rect at;
    desk.GetWindowRect(l->hWnd(), at);
    std::vector<Color> column;
    for (int y = 0; y <= m.shadow; ++y) column.push_back(px(W - 1, y));

    // The separator's line, counted down the column where it starts.
    const LevelRow& sep = *look.rows->find(3);
    ASSERT_TRUE(sep.separator);
    const Color line = levelSeparator(look);
    const Rect lineBox = boxOf(*l, Rect{look.iconColumnWidth, sep.top, W / 2, sep.bottom + 1}, line);
    EXPECT_EQ(lineBox.height(), m.separatorLine);

    // The highlight's frame: its top line, on the band's first row.
    // The highlight's band: where its first row changes when the item is highlighted.
    const LevelRow& first = *look.rows->find(1);
    std::vector<Color> before;
    for (int x = 0; x < W; ++x) before.push_back(px(x, first.top));
    moveTo(l->hWnd(), W / 3, first.textTop + 2);
    ASSERT_EQ(l->m_CurItem, 1);
    int from = 0, to = W - 1;
    while (from < W && px(from, first.top) == before[from]) ++from;
    while (to > 0 && px(to, first.top) == before[to]) --to;
    EXPECT_EQ(from, m.highlightLeft);
    EXPECT_EQ(W - to, m.highlightEnd);

    c.HideMenus();
    for (int y = 0; y <= m.shadow; ++y) {
        const Color beneath = desk.screenPixel(at.right - 1, at.top + y);
        if (y < m.shadow)
            EXPECT_EQ(column[y], beneath) << "row " << y;
        else
            EXPECT_NE(column[y], beneath) << "row " << y;
    }

    // A level taller than its monitor: its scroll areas are the row spacing plus the padding.
    auto items = c.Menus()->Add(u"Tall")->MenuItems();
    for (int i = 1; i <= 80; ++i) items->Add(tsMenuCaption, u"Row " + u16(std::to_string(i)));
    c.PopUpMenu(u"Tall", static_cast<float>((m.perMonitor ? kSecond.left + 100 : 100) * desk.TwipsPerPixelX()), 0);
    DoEvents();
    ASSERT_FALSE(c.m_OpenMenus.empty());
    auto tall = level(static_cast<Handle>(c.m_OpenMenus.back()));
    ASSERT_NE(tall->scroll_, nullptr);
    EXPECT_EQ(tall->scroll_->areaHeight, m.spacing + m.scrollPad);
    // The down area ends on the border's row above the shadow.
    const Color back = levelBack(tall->look());
    const int th = tall->ScaleHeight(), tw = tall->ScaleWidth();
    EXPECT_EQ(desk.windowPixel(tall->hWnd(), tw / 4, th - 1 - m.shadow), levelBorder(tall->look()));
    EXPECT_EQ(desk.windowPixel(tall->hWnd(), tw / 4, th - 2 - m.shadow), back);
}

const MetricsCase kMetricsCases[] = {
    {"System96", 96, false, 24, 9, 7, 6, 30, 3, 4, 2, 6, 1, 7},
    {"System144", 144, false, 36, 14, 11, 10, 45, 5, 6, 3, 9, 2, 11},
    {"System192", 192, false, 48, 18, 14, 12, 60, 6, 8, 4, 12, 2, 14},
    {"Monitor144", 144, true, 36, 14, 11, 10, 45, 5, 6, 3, 9, 2, 11},
    {"Monitor192", 192, true, 48, 18, 14, 12, 60, 6, 8, 4, 12, 2, 14},
};
INSTANTIATE_TEST_SUITE_P(Screens, Metrics, ::testing::ValuesIn(kMetricsCases),
                         [](const ::testing::TestParamInfo<MetricsCase>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, Dpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "dpi"; });

}  // namespace
}  // namespace vm::test
