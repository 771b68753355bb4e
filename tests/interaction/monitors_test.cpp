// Levels on a desktop of several monitors: the primary (0, 0, 1024, 768), a taller one to its
// right (1024, 0, 2304, 1024) and one left of and above it (-1280, -256, 0, 768). A level stays
// inside the monitor that holds its requested corner (the nearest when none does); a child level
// stays on its parent's monitor.
#include "tests/interaction/fixture.h"

namespace vm::test {
namespace {

constexpr Rect kPrimary{0, 0, 1024, 768}, kRight{1024, 0, 2304, 1024}, kLeft{-1280, -256, 0, 768};

class Monitors : public Interaction {
protected:
    void SetUp() override {
        Interaction::SetUp();
        desk.setMonitors({kPrimary, kRight, kLeft});
        auto l = basic();
        ASSERT_TRUE(l);
        size = rectOf(*l);
        size = Rect{0, 0, size.width(), size.height()};
        c->CloseMenus();
    }
    Rect rectOf(MenuLevel& l) {
        Rect r;
        desk.GetWindowRect(l.hWnd(), r);
        return r;
    }
    // The level "M" popped up at screen pixel (x, y); its window rectangle.
    Rect popAt(int x, int y) {
        auto l = c->PopUpMenu(u"M", x * 15.0f, y * 15.0f);
        EXPECT_TRUE(l);
        if (!l) return {};
        const Rect r = rectOf(*l);
        top = l;
        return r;
    }
    // Points at the submenu row of "M" and returns the child level that opens.
    std::shared_ptr<MenuLevel> openSub() {
        moveTo(*top, 30, 82);
        return c->level(top->m_hWndChild);
    }
    Rect size;  // the level's width and height
    std::shared_ptr<MenuLevel> top;
};

struct Case {
    const char* what;
    Point at;
    bool rtl;
    Point want;  // top-left corner placed
};

TEST_F(Monitors, ALevelStaysOnTheMonitorHoldingItsCorner) {
    const int w = size.width(), h = size.height();
    const Case cases[] = {
        {"fits on the right monitor", {1500, 100}, false, {1500, 100}},
        {"past the right monitor's right edge", {2290, 100}, false, {2304 - w, 100}},
        {"below the primary's bottom on the taller monitor", {1500, 900}, false, {1500, 900}},
        {"past the right monitor's bottom", {1500, 1010}, false, {1500, 1024 - h}},
        {"on the primary at its right edge: not carried onto its neighbour", {1000, 100}, false, {1024 - w, 100}},
        {"past the primary's bottom", {100, 760}, false, {100, 768 - h}},
        {"past the left monitor's right edge", {-10, 100}, false, {-w, 100}},
        {"left monitor, above the primary", {-700, -250}, false, {-700, -250}},
        {"on no monitor: the nearest (the primary) keeps it", {500, 900}, false, {500, 768 - h}},
        {"right to left with room on the right monitor", {1500, 100}, true, {1500 - w, 100}},
        {"right to left without room: flush right on the same monitor", {1030, 100}, true, {2304 - w, 100}},
        {"right to left on the left monitor", {-400, 100}, true, {-400 - w, 100}},
    };
    for (const Case& k : cases) {
        c->rightToLeft = k.rtl;
        const Rect r = popAt(k.at.x, k.at.y);
        EXPECT_EQ((Point{r.left, r.top}), k.want) << k.what;
        EXPECT_EQ(r.width(), w) << k.what;
        c->CloseMenus();
    }
}

TEST_F(Monitors, AChildLevelStaysOnItsParentsMonitor) {
    struct ChildCase {
        const char* what;
        Point at;
        Rect monitor;
    };
    const int w = size.width();
    const ChildCase cases[] = {
        {"parent at the right edge of the primary", {1024 - w - 2, 100}, kPrimary},
        {"parent at the right edge of the right monitor", {2304 - w - 2, 300}, kRight},
        {"parent at the right edge of the left monitor", {-w - 2, 100}, kLeft},
    };
    for (const ChildCase& k : cases) {
        const Rect parent = popAt(k.at.x, k.at.y);
        auto child = openSub();
        ASSERT_TRUE(child) << k.what;
        const Rect r = rectOf(*child);
        // No room right of the parent on its monitor: the child opens left of it, 4 pixels over it.
        EXPECT_EQ(r.right, parent.left + 4) << k.what;
        EXPECT_GE(r.left, k.monitor.left) << k.what;
        EXPECT_LE(r.right, k.monitor.right) << k.what;
        c->CloseMenus();
    }
}

TEST_F(Monitors, AChildWithRoomOpensBesideItsRowOnTheSameMonitor) {
    const Rect parent = popAt(1100, 200);
    auto child = openSub();
    ASSERT_TRUE(child);
    const Rect r = rectOf(*child);
    EXPECT_EQ(r.left, parent.right - 4);
    EXPECT_EQ(r.top, parent.top + 71);  // the submenu row's band top
}

}  // namespace
}  // namespace vm::test
