/*
 * Finds the monitor a menu level belongs on and fits the level's corner to it, in twips. The short
 * PlaceMenuWindow() gets that monitor from MonitorTwipsForLevel() and passes it with a rectangle
 * reader to the long one, which does the arithmetic and asks the platform nothing itself.
 */
#include "presentation/placement.h"

#include <cmath>

#include "presentation/metrics.h"
#include "runtime/automation.h"

namespace vm {

Placement PlaceMenuWindow(double wt, double ht, float x, float y, bool rightToLeft, bool shadows, Handle hParent,
                          const ScreenTwips& screen, const WindowRectReader& rectOf) {
    Placement out{x, y, false};
    const double p = screen.twipsPerPixelX;
    const double right = static_cast<double>(x) + wt;
    const double screenRight = screen.left + screen.width, screenBottom = screen.top + screen.height;
    if (!rightToLeft) {
        if (right > screenRight) {
            // Flips to the parent's left with a 4 pixel overlap: at 15 twips per pixel, a parent
            // at 800 and a width of 3000 give 15 * 804 - 3000 = 9060.
            if (hParent > 0)
                out.x = static_cast<float>(p * (rectOf(hParent).left + 4) - wt);
            else
                out.x = static_cast<float>(screenRight - wt);
        }
    } else if (static_cast<double>(x) - wt >= screen.left) {
        // Right to left, x is the level's right edge, so the window starts one width before it.
        out.x = static_cast<float>(x - wt);
        out.placedLeft = true;
    } else if (hParent > 0) {
        out.x = static_cast<float>(p * (rectOf(hParent).right - (shadows ? 4 : 0)));
    } else {
        out.x = static_cast<float>(screenRight - wt);
    }
    if (static_cast<double>(y) + ht > screenBottom) out.y = static_cast<float>(screenBottom - ht);
    return out;
}

ScreenTwips currentScreenTwips() {
    Platform& pf = platform();
    ScreenTwips s;
    s.width = pf.ScreenWidth() * pf.TwipsPerPixelX();
    s.height = pf.ScreenHeight() * pf.TwipsPerPixelY();
    s.twipsPerPixelX = pf.TwipsPerPixelX();
    // No work area is read here; MonitorTwipsForLevel() replaces this value for the primary
    // monitor.
    s.workWidth = s.width;
    s.dpi = systemDpi();
    return s;
}

ScreenTwips MonitorTwipsForLevel(float x, float y, Handle hParent) {
    Platform& pf = platform();
    const double tx = pf.TwipsPerPixelX(), ty = pf.TwipsPerPixelY();
    Handle monitor = 0;
    if (hParent > 0 && pf.IsWindow(hParent)) monitor = pf.MonitorFromWindow(hParent, mon::MONITOR_DEFAULTTONEAREST);
    if (!monitor) {
        // Rounds down, not toward zero: -10 twips at 15 per pixel is pixel -1, left of the primary
        // monitor, where a plain cast would give 0.
        const Point corner{static_cast<std::int32_t>(std::floor(x / tx)), static_cast<std::int32_t>(std::floor(y / ty))};
        monitor = pf.MonitorFromPoint(corner, mon::MONITOR_DEFAULTTONEAREST);
    }
    MonitorInfo mi;
    if (!monitor || !pf.GetMonitorInfo(monitor, mi)) return currentScreenTwips();
    if (mi.primary) {
        ScreenTwips s = currentScreenTwips();
        s.workWidth = mi.work.width() * tx;
        if (mi.dpi > 0) s.dpi = mi.dpi;
        return s;
    }
    ScreenTwips s;
    s.workWidth = mi.work.width() * tx;
    s.dpi = mi.dpi > 0 ? mi.dpi : systemDpi();
    s.left = mi.monitor.left * tx;
    s.top = mi.monitor.top * ty;
    s.width = mi.monitor.width() * tx;
    s.height = mi.monitor.height() * ty;
    s.twipsPerPixelX = tx;
    return s;
}

Placement PlaceMenuWindow(double wt, double ht, float x, float y, bool rightToLeft, bool shadows, Handle hParent) {
    return PlaceMenuWindow(wt, ht, x, y, rightToLeft, shadows, hParent, MonitorTwipsForLevel(x, y, hParent), [](Handle h) {
        Rect r;
        if (!platform().GetWindowRect(h, r)) r = Rect{};
        return r;
    });
}

}  // namespace vm
