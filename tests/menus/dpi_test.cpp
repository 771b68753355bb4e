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
    // 34 rows of 13-pixel text, S = 9, with shadows: 7 + 34 * 22 - 5 + 4 = 754 pixels.
    constexpr int kRows = 34, kFitting = 754;
    desk.setScreenSize(1024, kFitting);
    Velmora30& c = newControl();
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

INSTANTIATE_TEST_SUITE_P(Screens, Dpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "dpi"; });

}  // namespace
}  // namespace vm::test
