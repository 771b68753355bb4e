// The arrows the control draws from the Marlett font (the sub-menu arrow and the scroll arrows),
// also on a system without that font: when the font mapper gave the arrow font another face, the
// arrow is drawn as a shape of the size and colour Marlett's glyph has, in the cell it would take.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace vm {

// The face selected in hdc is Marlett (the font mapper did not substitute another).
bool marlettSelected(Handle hdc);

// The extent of a glyph of the arrow font selected in hdc: measured with Marlett, else the
// square cell a Marlett glyph of 10 points has on this screen.
Size arrowGlyphExtent(Handle hdc, std::string_view glyph);

// Draws the glyph ("3" left, "4" right, "5" up, "6" down) with its cell's top-left corner at
// (x, y), in the DC's text colour: as text with Marlett, else as the same triangle drawn as a shape.
void drawArrowGlyph(Handle hdc, int x, int y, char glyph);

}  // namespace vm
