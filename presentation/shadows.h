// Drop shadows painted into a window before it is shown: the screen under the right and bottom
// margins is copied in, darkened by the look's shades (level 0 next to the border). The screen
// is read in one block per routine; outside the screen it reads as white.
#pragma once

#include <cstdint>

#include "presentation/canvas.h"
#include "presentation/metrics.h"

namespace vm {

// max(0, p - (255 - q)) per channel.
Color DarkenPixel(Color screen, int shadeR, int shadeG, int shadeB);

void DrawMenuShadowRight(MenuCanvas& w, std::int32_t style, std::int32_t theme, bool placedLeft,
                         const LookMetrics& m = {});
void DrawMenuShadowBottom(MenuCanvas& w, std::int32_t style, std::int32_t theme, const LookMetrics& m = {});
void DrawToolTipShadowRight(MenuCanvas& w, const LookMetrics& m = {});
void DrawToolTipShadowBottom(MenuCanvas& w, const LookMetrics& m = {});

}  // namespace vm
