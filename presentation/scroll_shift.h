// A scroll of a few rows by moving pixels: the rows shown before and after share most of their
// place on the screen, one step apart, so the band between the scroll areas is moved by the step
// and only what differs is drawn again: the rows that come in or go out, the backdrop where the
// kept backdrop is not alike one step apart, and an area whose arrow greys or darkens. What is
// drawn again is drawn exactly as repaintScrolledLevel draws it, so the result is the same image.
#pragma once

#include <vector>

#include "presentation/canvas.h"
#include "presentation/item_paint.h"
#include "presentation/level.h"
#include "presentation/scroll_arrows.h"

namespace vm {

// The rows shown move from before to look.rows (the rows shown from v.first). Returns false, having
// drawn nothing, when the step cannot be taken so: more than half the band's height, no row shown
// both before and after, no kept backdrop, or rows whose painting reaches beyond the areas or
// cannot be measured (icons of a host's image-list control); the caller then repaints. Otherwise
// drawn gets the parts of the client area drawn again (right and bottom excluded), the one holding
// the rows the move uncovered first, for the caller to update on the window.
bool shiftScrolledLevel(MenuCanvas& w, const LevelLook& look, const LevelItems& items,
                        LevelScrollView& v, const RowLayout& before, std::vector<Rect>& drawn);

}  // namespace vm
