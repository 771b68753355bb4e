// The fixed pixel sizes of the looks, kept once at their 96-DPI values and scaled to the DPI of
// the monitor a level is on, rounded as the system scales its own metrics (v * dpi / 96, halves
// away from zero). At 96 DPI every size is exactly the one the looks were drawn with.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vm {

struct LookMetrics {
    int dpi = 96;

    // v pixels at 96 DPI, at this DPI.
    int scale(int v) const;

    // The sizes at 96 DPI, by what they are.
    static constexpr int kIconColumnMin = 24;   // narrowest icon column (the gradient strip's width)
    static constexpr int kIconColumnPad = 8;    // icon column beyond the icon
    static constexpr int kCaptionInset = 12;    // caption's left edge past the icon column; text end pad
    static constexpr int kHotKeyEnd = 30;       // hot key text ends this far from the client's edge
    static constexpr int kArrowEnd = 9;         // the arrow glyph ends this far from the edge
    static constexpr int kCheckMarkWidth = 7;   // the tick's 14 pixels span 7 x 6
    static constexpr int kCheckMarkHeight = 6;

    int iconColumnMin() const { return scale(kIconColumnMin); }
    int iconColumnPad() const { return scale(kIconColumnPad); }
    int captionInset() const { return scale(kCaptionInset); }
    int hotKeyEnd() const { return scale(kHotKeyEnd); }
    int arrowEnd() const { return scale(kArrowEnd); }
    // The side of one of the tick's pixels: the tick is drawn in blocks this big.
    int checkMarkPixel() const { return scale(1) > 0 ? scale(1) : 1; }
};

LookMetrics metricsAtDpi(int dpi);

// The DPI a level on that monitor is drawn for: the monitor's own where the platform tells it
// (per-monitor DPI), else the system's (1440 / twips per pixel).
int dpiOfMonitor(Handle monitor);
int systemDpi();

}  // namespace vm
