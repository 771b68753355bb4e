/*
 * Checks where a menu level is placed for a wanted position, size, reading direction and parent
 * window. The placement function gets the screen and a rectangle reader as arguments, so no window
 * or platform is needed. Positions and sizes are in twips, while the parent's rectangle is in
 * pixels and must be scaled by 15. Tables of cases cover a single screen first and then monitors
 * away from the origin, and a counting reader shows when the parent is consulted.
 */
#include <gtest/gtest.h>

#include "presentation/placement.h"

namespace vm {
namespace {

// A 1024 x 768 screen at 15 twips per pixel; window 77 is a parent level at x 500..700 px,
// anything else is a dead handle (rectangle left at 0).
const ScreenTwips kScreen{1024 * 15.0, 768 * 15.0, 15};
constexpr Handle kParent = 77;
// The parent spans 7500 to 10500 twips horizontally. Any other handle gives an empty rectangle, as
// a window that no longer exists would.
Rect rectOf(Handle h) { return h == kParent ? Rect{500, 100, 700, 300} : Rect{}; }

// The level's size is wt by ht and x, y is the wanted corner. From right to left, x is the edge
// the level should end at. wantLeft is true only when it really opened to the left.
struct Case {
    const char* what;
    double wt, ht;
    float x, y;
    bool rtl, shadows;
    Handle parent;
    float wantX, wantY;
    bool wantLeft;
};

// The screen is 15360 by 11520 twips, so a level 2000 wide is flush right at 13360. The overlap
// with a parent is 4 pixels: 15 * 504 - 2000 = 5560 from left to right, and 15 * 696 = 10440 from
// right to left with shadows. At the bottom, 10500 + 1500 passes 11520 by 480, which moves the
// level up to 10020.
const Case kCases[] = {
    {"fits, left to right", 2000, 1500, 3000, 2000, false, false, 0, 3000, 2000, false},
    {"right edge exactly on the screen edge stays", 2000, 1500, 13360, 2000, false, false, 0, 13360, 2000, false},
    {"past the right edge, no parent: flush right", 2000, 1500, 14000, 2000, false, false, 0, 13360, 2000, false},
    {"past the right edge, parent: left of the parent, 4 px overlap", 2000, 1500, 14000, 2000, false, false, kParent,
     15 * 504 - 2000, 2000, false},
    {"shadows do not change the left-to-right parent rule", 2000, 1500, 14000, 2000, false, true, kParent,
     15 * 504 - 2000, 2000, false},
    {"dead parent: its rectangle reads as 0", 2000, 1500, 14000, 2000, false, false, 5, 60 - 2000, 2000, false},
    {"negative handle counts as no parent", 2000, 1500, 14000, 2000, false, false, -3, 13360, 2000, false},
    {"wider than the screen goes negative", 20000, 1500, 100, 2000, false, false, 0, 15360 - 20000, 2000, false},
    {"right to left opens to the left", 2000, 1500, 3000, 2000, true, false, 0, 1000, 2000, true},
    {"right to left, exactly fits at 0", 2000, 1500, 2000, 2000, true, false, 0, 0, 2000, true},
    {"right to left, no room, no parent: flush right", 2000, 1500, 1000, 2000, true, false, 0, 13360, 2000, false},
    {"right to left, no room, parent, shadows", 2000, 1500, 1000, 2000, true, true, kParent, 15 * 696, 2000, false},
    {"right to left, no room, parent, no shadows", 2000, 1500, 1000, 2000, true, false, kParent, 15 * 700, 2000,
     false},
    {"right to left, dead parent", 2000, 1500, 1000, 2000, true, true, 5, 15 * -4, 2000, false},
    {"right to left ignores the right screen edge", 2000, 1500, 16000, 2000, true, false, 0, 14000, 2000, true},
    {"bottom past the screen moves up by the excess", 2000, 1500, 3000, 10500, false, false, 0, 3000, 10020, false},
    {"bottom exactly on the screen edge stays", 2000, 1500, 3000, 10020, false, false, 0, 3000, 10020, false},
    {"taller than the screen goes negative", 2000, 12000, 3000, 0, false, false, 0, 3000, -480, false},
    {"both edges at once", 2000, 1500, 14000, 11000, false, false, 0, 13360, 10020, false},
    {"right to left with the bottom rule", 2000, 1500, 3000, 11000, true, false, 0, 1000, 10020, true},
};

TEST(PlaceMenuWindow, EveryCase) {
    for (const Case& c : kCases) {
        Placement p = PlaceMenuWindow(c.wt, c.ht, c.x, c.y, c.rtl, c.shadows, c.parent, kScreen, rectOf);
        // The results are floats, so they are compared with a tolerance of a few rounding steps
        // instead of exactly.
        EXPECT_FLOAT_EQ(p.x, c.wantX) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.wantY) << c.what;
        EXPECT_EQ(p.placedLeft, c.wantLeft) << c.what;
    }
}

// A valid parent is passed each time, so a needless read would be counted. Only the third call,
// 14000 + 2000 past the right edge at 15360, has to ask for the rectangle.
TEST(PlaceMenuWindow, ParentRectangleIsReadOnlyWhenNeeded) {
    int reads = 0;
    auto counting = [&](Handle h) {
        ++reads;
        return rectOf(h);
    };
    PlaceMenuWindow(2000, 1500, 3000, 2000, false, false, kParent, kScreen, counting);  // fits
    PlaceMenuWindow(2000, 1500, 3000, 2000, true, false, kParent, kScreen, counting);   // opens left
    EXPECT_EQ(reads, 0);
    PlaceMenuWindow(2000, 1500, 14000, 2000, false, false, kParent, kScreen, counting);
    EXPECT_EQ(reads, 1);
}

// The same rules on a monitor that is not at the origin: a 1280 x 1024 monitor right of the primary
// (x 1024..2304 px) and one left of and above it (x -1280..0, y -256..768). Every edge the rules
// name is that monitor's.
const ScreenTwips kRightMonitor{1280 * 15.0, 1024 * 15.0, 15, 1024 * 15.0, 0};
// The last two values are the monitor's left and top edge. In twips this monitor covers -19200 to
// 0 across and -3840 to 11520 down.
const ScreenTwips kLeftMonitor{1280 * 15.0, 1024 * 15.0, 15, -1280 * 15.0, -256 * 15.0};

// Has no columns for size, shadows or parent, because the loop below passes the same ones for each
// case.
struct MonitorCase {
    const char* what;
    const ScreenTwips* monitor;
    float x, y;
    bool rtl;
    float wantX, wantY;
    bool wantLeft;
};

TEST(PlaceMenuWindow, KeepsALevelInsideItsOwnMonitor) {
    // Room is measured from the monitor's own edges. From right to left, 16000 - 2000 = 14000 lies
    // left of the right monitor's edge at 15360, so the level goes flush right to 32560. On the
    // left monitor, -17200 - 2000 = -19200 just touches the edge and still fits. A level at 13000
    // ends at 14500, below the primary's 11520 but within 15360, and stays.
    const MonitorCase cases[] = {
        {"fits on the right monitor", &kRightMonitor, 20000, 2000, false, 20000, 2000, false},
        {"past the right monitor's right edge: flush with it", &kRightMonitor, 34000, 2000, false, 34560 - 2000, 2000,
         false},
        {"below the primary's height but on the taller monitor stays", &kRightMonitor, 20000, 13000, false, 20000, 13000,
         false},
        {"past the right monitor's bottom: flush with it", &kRightMonitor, 20000, 15000, false, 20000, 15360 - 1500,
         false},
        {"right to left with room on the right monitor", &kRightMonitor, 20000, 2000, true, 18000, 2000, true},
        {"right to left without room left of the monitor's left edge: flush right", &kRightMonitor, 16000, 2000, true,
         34560 - 2000, 2000, false},
        {"right to left, exactly at the left monitor's left edge", &kLeftMonitor, -17200, 2000, true, -19200, 2000, true},
        {"past the left monitor's right edge (x 0): flush with it", &kLeftMonitor, -1000, 2000, false, -2000, 2000, false},
        {"left monitor above the primary: negative top that fits stays", &kLeftMonitor, -5000, -3000, false, -5000, -3000,
         false},
        {"past the left monitor's bottom (y 768)", &kLeftMonitor, -5000, 11000, false, -5000, 11520 - 1500, false},
    };
    for (const MonitorCase& c : cases) {
        Placement p = PlaceMenuWindow(2000, 1500, c.x, c.y, c.rtl, false, 0, *c.monitor, rectOf);
        EXPECT_FLOAT_EQ(p.x, c.wantX) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.wantY) << c.what;
        EXPECT_EQ(p.placedLeft, c.wantLeft) << c.what;
    }
}

}  // namespace
}  // namespace vm
