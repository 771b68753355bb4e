// The fixed colours of the nine looks (three visual styles by three themes).
// Channels are kept apart so that the shadow blend can work on them one by one.
// Every lookup takes the style and theme as the control stores them (32-bit) and raises
// 9 "Subscript out of range" outside 0..2, which ends the painting step that asked.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vm {

enum MbVisualStyleConstants : std::int32_t { tsMS2003 = 0, tsMSNet = 1, tsMSIE = 2 };
enum MbThemes : std::int32_t { XPBlue = 0, XPSilver = 1, XPOlive = 2 };

struct RGBTriple {
    int r = 0, g = 0, b = 0;
    Color color() const { return rgb(r, g, b); }
    bool operator==(const RGBTriple&) const = default;
};

RGBTriple MenuBackColor(std::int32_t style, std::int32_t theme);
RGBTriple MenuBorderColor(std::int32_t style, std::int32_t theme);
// The solid icon-column band of tsMSNet; silver has its own, every other theme shares one.
RGBTriple ThemeFaceColor(std::int32_t theme);
// First of the three identical rows of the theme's gradient strip in the margins bitmap.
int MarginStripRow(std::int32_t theme);
RGBTriple CheckFillColor(std::int32_t style, std::int32_t theme);
RGBTriple CheckFrameColor(std::int32_t style, std::int32_t theme);
RGBTriple HighlightFillColor(std::int32_t style, std::int32_t theme);
RGBTriple SeparatorColor(std::int32_t style, std::int32_t theme);
// Level 0 lies next to the menu border, level 2 furthest out.
RGBTriple MenuShadowShade(std::int32_t style, std::int32_t theme, std::int32_t level);
// Grey levels 0..3 of the tooltip shadow (the same value in all three channels).
int ToolTipShadowShade(std::int32_t level);

}  // namespace vm
