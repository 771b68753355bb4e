// Where a menu level goes on the screen, in twips: kept inside its monitor's right and bottom
// edges, opening to the other side of its parent level when there is no room. The monitor is the
// parent level's, or for a top level the one holding the requested corner (the nearest one when
// the corner is on none). With one monitor that is the whole screen, as it always was.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace vm {

// One monitor in twips: the whole monitor, not its work area.
struct ScreenTwips {
    double width = 0, height = 0;
    double twipsPerPixelX = 15;  // exact, as the window's own position converts
    double left = 0, top = 0;  // the primary monitor's are 0; others may be negative
    double workWidth = 0;      // its work area's width: no level is wider
    int dpi = 96;              // the DPI levels on it are drawn for
};

// Reads a window rectangle in pixels; a dead handle leaves it at 0.
using WindowRectReader = std::function<Rect(Handle)>;

struct Placement {
    float x = 0, y = 0;
    bool placedLeft = false;
};

Placement PlaceMenuWindow(double widthTwips, double heightTwips, float x, float y, bool rightToLeft, bool shadows,
                          Handle hWndParentMenu, const ScreenTwips& screen, const WindowRectReader& rectOf);

// The same on the current platform's monitors.
Placement PlaceMenuWindow(double widthTwips, double heightTwips, float x, float y, bool rightToLeft, bool shadows,
                          Handle hWndParentMenu);

// The monitor a level belongs on: its live parent level's (the one that window overlaps most),
// else the one holding (x, y) twips, else the nearest. Sizing and placement both go by it.
ScreenTwips MonitorTwipsForLevel(float x, float y, Handle hWndParentMenu);
// The primary monitor.
ScreenTwips currentScreenTwips();

}  // namespace vm
