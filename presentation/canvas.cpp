/*
 * Turns the painters' corner-inclusive boxes and lines into solid fills of rectangles that exclude
 * their right and bottom edges, hence the added ones.
 */
#include "presentation/canvas.h"

#include <algorithm>

namespace vm {

void MenuCanvas::ShowDrawing(const Rect& r) {
    if (const Handle h = hWnd())
        platform().InvalidateRect(h, r);
    else
        platform().InvalidateRect(0);
}

void FilledBox(Handle hdc, int x1, int y1, int x2, int y2, Color c) {
    const Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    platform().FillSolidRect(hdc, r, c);
}

// Four one-pixel strips share their corner pixels; equal corners give a single pixel.
void Box(Handle hdc, int x1, int y1, int x2, int y2, Color c) {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    Platform& p = platform();
    p.FillSolidRect(hdc, Rect{l, t, r + 1, t + 1}, c);
    p.FillSolidRect(hdc, Rect{l, b, r + 1, b + 1}, c);
    p.FillSolidRect(hdc, Rect{l, t, l + 1, b + 1}, c);
    p.FillSolidRect(hdc, Rect{r, t, r + 1, b + 1}, c);
}

// The start pixel is drawn and the end pixel is not, in either direction: 5 to 2 fills 3, 4 and 5,
// and equal ends draw nothing.
void HLine(Handle hdc, int x1, int x2, int y, Color c) {
    if (x2 > x1)
        platform().FillSolidRect(hdc, Rect{x1, y, x2, y + 1}, c);
    else if (x2 < x1)
        platform().FillSolidRect(hdc, Rect{x2 + 1, y, x1 + 1, y + 1}, c);
}

}  // namespace vm
