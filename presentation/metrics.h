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
    static constexpr int kShadow = 3;           // the shadow strips' depth, and their unshaded lead
    static constexpr int kShadowBelow = 4;      // the room below a level's content a shadow takes
    static constexpr int kHighlightLeft = 2;    // the highlight box starts this far in
    static constexpr int kHighlightEnd = 6;     // and ends this far from the client's edge
    static constexpr int kSeparatorLine = 1;    // a separator line's thickness
    static constexpr int kSeparatorInset = 4;   // the line's start past the icon column
    static constexpr int kSeparatorShadowGap = 3;  // with shadows, the line stops this short of the border
    static constexpr int kScrollAreaPad = 7;    // a scroll area is the row spacing plus this
    static constexpr int kToolTipPadWidth = 16;   // a tooltip is its text plus these, shadow included
    static constexpr int kToolTipPadHeight = 12;
    static constexpr int kToolTipTextLeft = 6;    // its text's left edge
    static constexpr int kToolTipTextRaise = 2;   // its text sits this far above the middle

    int iconColumnMin() const { return scale(kIconColumnMin); }
    int iconColumnPad() const { return scale(kIconColumnPad); }
    int captionInset() const { return scale(kCaptionInset); }
    int hotKeyEnd() const { return scale(kHotKeyEnd); }
    int arrowEnd() const { return scale(kArrowEnd); }
    int shadow() const { return scale(kShadow); }
    int shadowBelow() const { return scale(kShadowBelow); }
    // The border's last column and row in a client of w x h, with or without the shadow's room.
    int borderRight(int w, bool shadows) const { return w - 1 - (shadows ? shadow() : 0); }
    int borderBottom(int h, bool shadows) const { return h - 1 - (shadows ? shadow() : 0); }
    int highlightLeft() const { return scale(kHighlightLeft); }
    int highlightEnd() const { return scale(kHighlightEnd); }
    int separatorLine() const { return scale(kSeparatorLine) > 0 ? scale(kSeparatorLine) : 1; }
    int separatorInset() const { return scale(kSeparatorInset); }
    int separatorShadowGap() const { return scale(kSeparatorShadowGap); }
    int scrollAreaPad() const { return scale(kScrollAreaPad); }
    int toolTipPadWidth() const { return scale(kToolTipPadWidth); }
    int toolTipPadHeight() const { return scale(kToolTipPadHeight); }
    int toolTipTextLeft() const { return scale(kToolTipTextLeft); }
    int toolTipTextRaise() const { return scale(kToolTipTextRaise); }
    // The side of one of the tick's pixels: the tick is drawn in blocks this big.
    int checkMarkPixel() const { return scale(1) > 0 ? scale(1) : 1; }
};

LookMetrics metricsAtDpi(int dpi);

// The DPI a level on that monitor is drawn for: the monitor's own where the platform tells it
// (per-monitor DPI), else the system's (1440 / twips per pixel).
int dpiOfMonitor(Handle monitor);
int systemDpi();

}  // namespace vm
