// The real control on a desktop of two 1024 x 768 monitors side by side (scripts/xvfb-dual.sh):
// the primary at x 0..1024 and the second at x 1024..2048. A level opened on the second monitor
// stays there instead of being pushed back onto the primary; a child level stays on its parent's
// monitor; the pointer reaches and chooses items on either.
#include "tests/e2e/host_fixture.h"

namespace vm::e2e {
namespace {

constexpr Rect kPrimary{0, 0, 1024, 768}, kSecond{1024, 0, 2048, 768};

class TwoMonitors : public HostedControl {
protected:
    void SetUp() override {
        HostedControl::SetUp();
        sampleMenus();
    }
    Rect monitorOf(Handle m) {
        MonitorInfo mi;
        EXPECT_TRUE(p().GetMonitorInfo(m, mi));
        return mi.monitor;
    }
    // "File" popped up at (x, y): its rectangle; the level's width in `width` of a first pop-up.
    Rect fileAt(int x, int y, Handle* level = nullptr) {
        const Handle h = popUp(u"File", x, y);
        EXPECT_NE(h, 0);
        if (level) *level = h;
        return rectOf(h);
    }
    void closeAll() {
        c().CloseMenus();
        input().WaitFor([] { return menuWindowsLoaded() == 0; }, kBound);
    }
};

TEST_F(TwoMonitors, TheDesktopHasTwoMonitorsSideBySide) {
    const std::vector<Handle> all = p().EnumDisplayMonitors();
    ASSERT_EQ(all.size(), 2u) << "the desktop of two monitors did not come up";
    std::vector<Rect> rects;
    for (Handle m : all) rects.push_back(monitorOf(m));
    EXPECT_NE(std::find(rects.begin(), rects.end(), kPrimary), rects.end());
    EXPECT_NE(std::find(rects.begin(), rects.end(), kSecond), rects.end());
    EXPECT_EQ(monitorOf(p().MonitorFromPoint({1500, 100}, mon::MONITOR_DEFAULTTONULL)), kSecond);
    EXPECT_EQ(p().ScreenWidth(), 1024);
}

TEST_F(TwoMonitors, ALevelIsKeptInsideTheMonitorHoldingItsCorner) {
    const Rect size = fileAt(100, 100);
    closeAll();
    const int w = size.width(), h = size.height();
    struct Case {
        const char* what;
        Point at, want;
    };
    const Case cases[] = {
        {"fits on the second monitor", {1500, 100}, {1500, 100}},
        {"past the second monitor's right edge: flush with it", {2040, 100}, {2048 - w, 100}},
        {"past the second monitor's bottom", {1500, 760}, {1500, 768 - h}},
        {"at the primary's right edge: not carried onto the second", {1010, 100}, {1024 - w, 100}},
    };
    for (const Case& k : cases) {
        const Rect r = fileAt(k.at.x, k.at.y);
        EXPECT_EQ((Point{r.left, r.top}), k.want) << k.what;
        EXPECT_EQ(r.width(), w) << k.what;
        closeAll();
    }
}

TEST_F(TwoMonitors, AChildLevelStaysOnItsParentsMonitor) {
    const int w = fileAt(100, 100).width();
    closeAll();
    struct Case {
        const char* what;
        Point at;
        Rect monitor;
        bool opensLeft;
    };
    const Case cases[] = {
        {"parent at the primary's right edge", {1024 - w - 2, 150}, kPrimary, true},
        {"parent at the second monitor's right edge", {2048 - w - 2, 150}, kSecond, true},
        {"parent with room on the second monitor", {1100, 150}, kSecond, false},
    };
    for (const Case& k : cases) {
        Handle top = 0;
        const Rect parent = fileAt(k.at.x, k.at.y, &top);
        pointAtFileItem(top, 4);  // Recent
        Handle child = 0;
        ASSERT_TRUE(input().WaitFor([&] {
            auto l = level(top);
            child = l ? l->m_hWndChild : 0;
            return child > 0 && p().IsWindowVisible(child);
        }, kBound)) << k.what;
        const Rect r = rectOf(child);
        if (k.opensLeft)
            EXPECT_EQ(r.right, parent.left + 4) << k.what;
        else
            EXPECT_EQ(r.left, parent.right - 4) << k.what;
        EXPECT_GE(r.left, k.monitor.left) << k.what;
        EXPECT_LE(r.right, k.monitor.right) << k.what;
        closeAll();
    }
}

TEST_F(TwoMonitors, AnItemOnTheSecondMonitorIsChosenByThePointer) {
    Handle top = 0;
    fileAt(1500, 200, &top);
    pointAtFileItem(top, 1);  // New
    ASSERT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == 1; }, kBound));
    input().PressButton(vk::VK_LBUTTON);
    input().ReleaseButton(vk::VK_LBUTTON);
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "no click";
    EXPECT_EQ(log.names(), (std::vector<std::string>{"Down1.1", "Up1.1", "Click1.1"}));
}

}  // namespace
}  // namespace vm::e2e
