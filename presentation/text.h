// Text measuring and drawing shared by sizing, painting and the menu window. Each takes the
// wide-character path when UseWideText is set (the NT family), else the code-page path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "runtime/font.h"

namespace vm {

// Module-wide per UI thread; Initialize sets it once from the platform id.
bool& UseWideText();
// True for the NT family (platform id above 1).
bool WideTextFromVersion(const VersionInfo& v);
// Per UI thread, on unless switched off: DrawItemText draws one plain line that fits with one
// measure and one ExtTextOutW instead of DrawText (the same pixels; the bench and the tests
// switch it off to compare both ways).
bool& UseShortTextPath();

std::int32_t MeasureTextWidth(Handle hdc, const std::u16string& text);   // 0 for ""
std::int32_t MeasureTextHeight(Handle hdc, const std::u16string& text);
std::int32_t MeasureLineHeight(Handle hdc);                                // height of "Qq"
// Width of the submenu arrow glyph ("4" in Marlett 10 pt with the item font's styles), measured
// on hdc the first time per thread, desktop and style, then remembered: it depends on nothing else,
// and measuring it costs two font creations. hdc keeps its own font.
std::int32_t SubMenuArrowWidth(Handle hdc, const Font& itemFont);
// Draws as DrawText does, through a shorter path for one plain line that fits.
// Note the order of the rectangle: left, right, top, bottom.
void DrawItemText(Handle hdc, const std::u16string& text, std::int32_t left, std::int32_t right, std::int32_t top,
                  std::int32_t bottom, std::uint32_t format);

}  // namespace vm
