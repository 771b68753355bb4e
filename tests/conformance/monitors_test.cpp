// Conformance: monitors as the placement of menu levels uses them. Holds on any desktop: one
// monitor or several, so the same cases run on the offscreen desktop and under Wine.
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {
namespace {

MonitorInfo infoOf(Platform& p, Handle m) {
    MonitorInfo mi;
    EXPECT_TRUE(p.GetMonitorInfo(m, mi));
    return mi;
}

TEST_F(Conformance, ThereIsExactlyOnePrimaryMonitorAtTheOriginOfTheScreenSize) {
    const std::vector<Handle> all = P().EnumDisplayMonitors();
    ASSERT_FALSE(all.empty());
    int primaries = 0;
    for (Handle m : all) {
        const MonitorInfo mi = infoOf(P(), m);
        EXPECT_GT(mi.monitor.width(), 0);
        EXPECT_GT(mi.monitor.height(), 0);
        // The work area lies inside its monitor.
        EXPECT_GE(mi.work.left, mi.monitor.left);
        EXPECT_GE(mi.work.top, mi.monitor.top);
        EXPECT_LE(mi.work.right, mi.monitor.right);
        EXPECT_LE(mi.work.bottom, mi.monitor.bottom);
        if (!mi.primary) continue;
        ++primaries;
        EXPECT_EQ(mi.monitor, (Rect{0, 0, P().ScreenWidth(), P().ScreenHeight()}));
    }
    EXPECT_EQ(primaries, 1);
}

TEST_F(Conformance, EachMonitorHoldsItsOwnCornersAndNoOtherMonitorDoes) {
    for (Handle m : P().EnumDisplayMonitors()) {
        const Rect r = infoOf(P(), m).monitor;
        for (Point corner : {Point{r.left, r.top}, Point{r.right - 1, r.top}, Point{r.left, r.bottom - 1},
                             Point{r.right - 1, r.bottom - 1}})
            EXPECT_EQ(P().MonitorFromPoint(corner, mon::MONITOR_DEFAULTTONULL), m) << corner.x << "," << corner.y;
    }
}

TEST_F(Conformance, APointOnNoMonitorAnswersByTheFlag) {
    Handle primary = P().MonitorFromPoint({0, 0}, mon::MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, 0);
    // Far below and right of every monitor: the nearest is the one holding the bottom-right-most
    // point; whichever it is, it holds the point moved onto it.
    const Point far{100000, 100000};
    EXPECT_EQ(P().MonitorFromPoint(far, mon::MONITOR_DEFAULTTONULL), 0);
    EXPECT_EQ(P().MonitorFromPoint(far, mon::MONITOR_DEFAULTTOPRIMARY), primary);
    const Handle nearest = P().MonitorFromPoint(far, mon::MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(nearest, 0);
    const Rect r = infoOf(P(), nearest).monitor;
    EXPECT_EQ(P().MonitorFromPoint({r.right - 1, r.bottom - 1}, mon::MONITOR_DEFAULTTONULL), nearest);
}

TEST_F(Conformance, AWindowBelongsToTheMonitorItIsOn) {
    const Handle primary = P().MonitorFromPoint({0, 0}, mon::MONITOR_DEFAULTTONULL);
    const Handle popup = makePopup({100, 100, 220, 180}, true, host);
    ASSERT_NE(popup, 0);
    EXPECT_EQ(P().MonitorFromWindow(popup, mon::MONITOR_DEFAULTTONULL), primary);
    EXPECT_EQ(P().MonitorFromWindow(host, mon::MONITOR_DEFAULTTONEAREST), primary);
    // Hidden windows count by their rectangle too.
    EXPECT_FALSE(P().IsWindowVisible(popup));
    EXPECT_EQ(P().MonitorFromWindow(popup, mon::MONITOR_DEFAULTTOPRIMARY), primary);
}

TEST_F(Conformance, DeadHandlesFailQuietly) {
    const Handle popup = makePopup({100, 100, 220, 180}, false, host);
    ASSERT_TRUE(P().DestroyWindow(popup));
    EXPECT_EQ(P().MonitorFromWindow(popup, mon::MONITOR_DEFAULTTONULL), 0);
    MonitorInfo mi;
    mi.monitor = Rect{1, 2, 3, 4};
    EXPECT_FALSE(P().GetMonitorInfo(0, mi));
}

}  // namespace
}  // namespace vm::conformance
