// The offscreen desktop with several monitors (native only): the primary at the origin, one to its
// right that is taller, one left of and above it at negative coordinates, and a hole between them
// (the virtual screen's bounding box is not all monitor).
#include <gtest/gtest.h>

#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm {
namespace {

// Checks how the offscreen platform answers questions about several monitors: listing, lookup by
// point and by window, cursor limits, and pixel access through the screen DC. SetUp lays out the
// same three monitors before each test, and a test may then replace them. Handles are mostly
// turned back into rectangles with monitorOf and compared with these constants. Right and bottom
// edges are exclusive, so the primary's last pixel is (1023, 767) and x = 1024 already belongs to
// its right neighbour.
constexpr Rect kPrimary{0, 0, 1024, 768}, kRight{1024, 0, 2304, 1024}, kLeft{-1280, -256, 0, 768};

class Monitors : public ::testing::Test {
protected:
    void SetUp() override {
        p.setMonitors({kPrimary, kRight, kLeft}, {Rect{0, 0, 1024, 740}});
        // An unusual desktop colour, so that bare desktop can be told from window fill and from
        // CLR_INVALID.
        p.setDesktopColor(rgb(1, 2, 3));
    }
    Handle popup(Rect r) {
        WindowDesc wd;
        wd.rect = r;
        wd.visible = true;
        wd.topmost = true;
        return p.CreateWindowV(wd);
    }
    Rect monitorOf(Handle m) {
        MonitorInfo mi;
        // EXPECT rather than ASSERT, since a fatal assertion can be used only in a function
        // returning void.
        EXPECT_TRUE(p.GetMonitorInfo(m, mi));
        return mi.monitor;
    }
    // The driver is built from the platform, so p must be declared first; it is then also
    // destroyed last.
    OffscreenPlatform p;
    OffscreenDriver d{p};
};

TEST_F(Monitors, TheyAreListedWithThePrimaryFirstAndTheirWorkAreas) {
    const std::vector<Handle> all = p.EnumDisplayMonitors();
    ASSERT_EQ(all.size(), 3u);
    MonitorInfo mi;
    ASSERT_TRUE(p.GetMonitorInfo(all[0], mi));
    EXPECT_TRUE(mi.primary);
    EXPECT_EQ(mi.monitor, kPrimary);
    EXPECT_EQ(mi.work, (Rect{0, 0, 1024, 740}));
    // Index 2 is the left monitor because the order given to setMonitors is kept.
    ASSERT_TRUE(p.GetMonitorInfo(all[2], mi));
    EXPECT_FALSE(mi.primary);
    EXPECT_EQ(mi.monitor, kLeft);
    EXPECT_EQ(mi.work, kLeft);  // not given: the whole monitor
    EXPECT_EQ(p.ScreenWidth(), 1024);
    EXPECT_EQ(p.ScreenHeight(), 768);
    EXPECT_EQ(p.virtualScreen(), (Rect{-1280, -256, 2304, 1024}));
}

TEST_F(Monitors, APrimaryGivenElsewhereIsMovedToTheOrigin) {
    p.setMonitors({Rect{300, 300, 1100, 900}});
    // Only the position changes: 1100 - 300 by 900 - 300 remains 800 x 600.
    EXPECT_EQ(monitorOf(p.EnumDisplayMonitors().front()), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(p.ScreenWidth(), 800);
}

struct PointCase {
    const char* what;
    Point pt;
    Rect nearest;
    bool onOne;
};

TEST_F(Monitors, PointsFindTheirMonitorOrTheNearest) {
    // The nearest monitor follows from the distance to its edge. (700, 800) is 33 rows below the
    // primary's last row but 324 columns left of the right monitor; (1010, 900) is 133 rows below
    // the one and 14 columns from the other. (10, -200) lies 200 rows above the primary and 11
    // columns from the left monitor, which reaches up to -256.
    const PointCase cases[] = {
        {"primary origin", {0, 0}, kPrimary, true},
        {"last pixel of the primary", {1023, 767}, kPrimary, true},
        {"first pixel of the right one", {1024, 0}, kRight, true},
        {"below the primary, on the taller right one", {1500, 1000}, kRight, true},
        {"left one, negative both ways", {-1, -1}, kLeft, true},
        {"the hole below the primary, nearer the primary", {700, 800}, kPrimary, false},
        {"the hole below the primary, nearer the right one", {1010, 900}, kRight, false},
        {"far left", {-5000, 100}, kLeft, false},
        {"above the primary, nearer the left one", {10, -200}, kLeft, false},
    };
    const Handle primary = p.EnumDisplayMonitors().front();
    for (const PointCase& c : cases) {
        const Handle exact = p.MonitorFromPoint(c.pt, mon::MONITOR_DEFAULTTONULL);
        EXPECT_EQ(exact != 0, c.onOne) << c.what;
        EXPECT_EQ(monitorOf(p.MonitorFromPoint(c.pt, mon::MONITOR_DEFAULTTONEAREST)), c.nearest) << c.what;
        // The flag matters only for a point on no monitor; otherwise the monitor that holds the
        // point wins over the primary.
        EXPECT_EQ(p.MonitorFromPoint(c.pt, mon::MONITOR_DEFAULTTOPRIMARY), c.onOne ? exact : primary) << c.what;
    }
}

TEST_F(Monitors, AWindowAcrossAnEdgeBelongsWhereMostOfItIs) {
    // Of its 100 columns 24 lie on the primary and 76 on the right monitor; the next popup has 60
    // on the left one and 40 on the primary.
    const Handle mostlyRight = popup({1000, 100, 1100, 200});
    const Handle mostlyLeft = popup({-60, 100, 40, 200});
    const Handle inTheHole = popup({200, 900, 300, 1000});
    EXPECT_EQ(monitorOf(p.MonitorFromWindow(mostlyRight, mon::MONITOR_DEFAULTTONULL)), kRight);
    EXPECT_EQ(monitorOf(p.MonitorFromWindow(mostlyLeft, mon::MONITOR_DEFAULTTONULL)), kLeft);
    EXPECT_EQ(p.MonitorFromWindow(inTheHole, mon::MONITOR_DEFAULTTONULL), 0);
    EXPECT_EQ(monitorOf(p.MonitorFromWindow(inTheHole, mon::MONITOR_DEFAULTTONEAREST)), kPrimary);
}

TEST_F(Monitors, TheCursorStaysOnTheMonitors) {
    d.MoveMouse(-700, -100);
    Point c;
    p.GetCursorPos(c);
    EXPECT_EQ(c, (Point{-700, -100}));  // on the left monitor
    d.MoveMouse(600, 900);  // below the primary, in no monitor: onto the nearest edge
    p.GetCursorPos(c);
    EXPECT_EQ(c, (Point{600, 767}));
    // Beyond both edges, each coordinate is clamped to the right monitor's last pixel.
    d.MoveMouse(5000, 5000);
    p.GetCursorPos(c);
    EXPECT_EQ(c, (Point{2303, 1023}));
}

TEST_F(Monitors, WindowsOnEveryMonitorReachTheScreenAndItsReads) {
    const Handle left = popup({-300, -200, -200, -100});
    const Handle right = popup({2200, 900, 2300, 1000});
    const Handle screen = p.GetDC(0);
    for (Handle w : {left, right}) {
        const Handle dc = p.GetDC(w);
        // Window DC coordinates start at the popup's own corner, while the screen DC reads below
        // use desktop coordinates, negative ones included.
        ASSERT_TRUE(p.FillSolidRect(dc, {0, 0, 100, 100}, rgb(200, 10, 10)));
        p.ReleaseDC(w, dc);
    }
    EXPECT_EQ(p.screenPixel(-250, -150), rgb(200, 10, 10));
    EXPECT_EQ(p.GetPixel(screen, -250, -150), rgb(200, 10, 10));
    EXPECT_EQ(p.GetPixel(screen, 2250, 950), rgb(200, 10, 10));
    EXPECT_EQ(p.GetPixel(screen, -1, -1), rgb(1, 2, 3));       // the left monitor's desktop
    EXPECT_EQ(p.GetPixel(screen, 500, 900), CLR_INVALID);      // the hole
    std::vector<Color> block;
    // Four pixels across the left popup's right edge at x = -200: -202 and -201 are window, -200
    // and -199 desktop.
    ASSERT_TRUE(p.ReadPixels(screen, {-202, -150, -198, -149}, block));
    EXPECT_EQ(block, (std::vector<Color>{rgb(200, 10, 10), rgb(200, 10, 10), rgb(1, 2, 3), rgb(1, 2, 3)}));
    // Screen writes land on whatever is there, on any monitor.
    ASSERT_TRUE(p.SetPixelV(screen, 1500, 1000, rgb(9, 9, 9)));
    EXPECT_EQ(p.screenPixel(1500, 1000), rgb(9, 9, 9));
    p.ReleaseDC(0, screen);
    // The screenshot is the primary monitor.
    EXPECT_EQ(p.screenImage().size(), 1024u * 768u);
}

TEST_F(Monitors, OneMonitorAgainAfterSetScreenSize) {
    p.setScreenSize(800, 600);
    ASSERT_EQ(p.EnumDisplayMonitors().size(), 1u);
    EXPECT_EQ(p.virtualScreen(), (Rect{0, 0, 800, 600}));
    // This point was on the left monitor in the fixture's layout, so a leftover monitor would show
    // up here.
    EXPECT_EQ(p.MonitorFromPoint({-1, -1}, mon::MONITOR_DEFAULTTONULL), 0);
    EXPECT_EQ(p.screenPixel(-1, -1), CLR_INVALID);
}

}  // namespace
}  // namespace vm
