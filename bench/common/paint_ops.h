// The painting operations the benchmarks compare, shared by the Wine program and the native one.
#pragma once

#include <memory>
#include <vector>

#include "runtime/form.h"
#include "presentation/level.h"
#include "presentation/mem_dc.h"
#include "presentation/menu_window.h"

namespace vm::bench {

// The highlight moves from item cur to the next one (wrapping): the drawing goes back to the
// base image, then the new item is painted highlighted. show: also bring it to the screen now.
void moveHighlight(frmMenu& w, const std::vector<PaintItem>& items, int& cur, bool show);
// The whole level painted again: background, border, icon column and every item.
void repaintLevel(frmMenu& w, const std::vector<PaintItem>& items, bool show);

// A reference move made from outside the window: the band of the item that loses the highlight
// goes back to a copy of the base image kept here in a memory DC, then the new item is drawn.
// Same pixels as moveHighlight (checked before timing).
class BandRestore {
public:
    explicit BandRestore(frmMenu& w);  // copies the base image: call right after the first paint
    void move(frmMenu& w, const std::vector<PaintItem>& items, int& cur);

private:
    std::unique_ptr<cMemDC> base_;
};

// Every pixel of the window's drawing, for comparing two ways of painting.
std::vector<Color> drawingPixels(frmMenu& w);

// A hidden window of w x h pixels at (x, y) whose back buffer takes the shadows.
std::shared_ptr<Form> shadowTarget(int x, int y, int w, int h);
// The level's two shadows with the presentation routines (one screen block per routine).
void blockShadow(Form& f);
// The same pixels with one screen read per pixel (GetPixel on the screen DC).
void perPixelShadow(Form& f);
// The margin pixels the shadows write (right three columns, bottom three rows).
std::vector<Color> shadowPixels(Form& f);

// A window under the shadow area painted in changing colours, so a shadow read from the wrong
// place shows in the comparison. Destroy it with platform().DestroyWindow.
Handle patternedBackdrop(const Rect& r);

}  // namespace vm::bench
