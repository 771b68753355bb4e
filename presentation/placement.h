// Where a menu level goes on the screen, in twips: kept inside the screen's right and bottom
// edges, opening to the other side of its parent level when there is no room.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace vm {

struct ScreenTwips {
    double width = 0, height = 0;  // the whole screen, not the work area
    int twipsPerPixelX = 15;       // rounded to an Integer
};

// Reads a window rectangle in pixels; a dead handle leaves it at 0.
using WindowRectReader = std::function<Rect(Handle)>;

struct Placement {
    float x = 0, y = 0;
    bool placedLeft = false;
};

Placement PlaceMenuWindow(double widthTwips, double heightTwips, float x, float y, bool rightToLeft, bool shadows,
                          Handle hWndParentMenu, const ScreenTwips& screen, const WindowRectReader& rectOf);

// The same on the current platform's screen.
Placement PlaceMenuWindow(double widthTwips, double heightTwips, float x, float y, bool rightToLeft, bool shadows,
                          Handle hWndParentMenu);

ScreenTwips currentScreenTwips();

}  // namespace vm
