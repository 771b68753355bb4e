/*
 * Chooses a level's corner in twips by testing the horizontal room first and the bottom edge last.
 * The shorter overload supplies the screen's size and a live window reader to the full one, which
 * touches no platform state itself.
 */
#include "presentation/placement.h"

#include "platform/runtime/automation.h"

namespace vm {

Placement PlaceMenuWindow(double wt, double ht, float x, float y, bool rightToLeft, bool shadows, Handle hParent,
                          const ScreenTwips& screen, const WindowRectReader& rectOf) {
    Placement out{x, y, false};
    const double p = screen.twipsPerPixelX;
    const double right = static_cast<double>(x) + wt;
    if (!rightToLeft) {
        if (right > screen.width) {
            if (hParent > 0)
                out.x = static_cast<float>(p * (rectOf(hParent).left + 4) - wt);
            else
                out.x = static_cast<float>(screen.width - wt);
        }
    } else if (static_cast<double>(x) - wt >= 0) {
        // x is the right edge wanted here; only this branch reports placedLeft.
        out.x = static_cast<float>(x - wt);
        out.placedLeft = true;
    } else if (hParent > 0) {
        out.x = static_cast<float>(p * (rectOf(hParent).right - (shadows ? 4 : 0)));
    } else {
        out.x = static_cast<float>(screen.width - wt);
    }
    // Only the bottom edge is held, so a level taller than the screen gets a negative y.
    if (static_cast<double>(y) + ht > screen.height) out.y = static_cast<float>(screen.height - ht);
    return out;
}

ScreenTwips currentScreenTwips() {
    Platform& pf = platform();
    ScreenTwips s;
    s.width = pf.ScreenWidth() * pf.TwipsPerPixelX();
    s.height = pf.ScreenHeight() * pf.TwipsPerPixelY();
    s.twipsPerPixelX = static_cast<int>(roundHalfEven(pf.TwipsPerPixelX()));
    return s;
}

Placement PlaceMenuWindow(double wt, double ht, float x, float y, bool rightToLeft, bool shadows, Handle hParent) {
    return PlaceMenuWindow(wt, ht, x, y, rightToLeft, shadows, hParent, currentScreenTwips(), [](Handle h) {
        Rect r;
        if (!platform().GetWindowRect(h, r)) r = Rect{};
        return r;
    });
}

}  // namespace vm
