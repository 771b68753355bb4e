#include "presentation/shadows.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "runtime/automation.h"
#include "runtime/drawing_objects.h"
#include "presentation/palette.h"

namespace vm {

Color DarkenPixel(Color p, int r, int g, int b) {
    auto ch = [](int v, int q) { return std::max(0, v - (255 - q)); };
    return rgb(ch(redOf(p), r), ch(greenOf(p), g), ch(blueOf(p), b));
}

namespace {

// The screen pixels of one rectangle, read in one block. Parts off the screen read white: the
// screen cannot be read there.
std::vector<Color> screenBlock(const Rect& screenRect) {
    Platform& p = platform();
    std::vector<Color> px;
    p.ReadPixels(WindowDC().get(), screenRect, px);
    px.resize(static_cast<std::size_t>(std::max(screenRect.width(), 0)) * std::max(screenRect.height(), 0),
              CLR_INVALID);
    for (Color& c : px)
        if (c == CLR_INVALID) c = rgb(255, 255, 255);
    return px;
}

struct Geometry {
    int W, H, L, T;
};

Geometry geometryOf(MenuCanvas& w) {
    Rect wr;
    if (!platform().GetWindowRect(w.hWnd(), wr)) wr = Rect{};
    return Geometry{static_cast<int>(roundHalfEven(w.ScaleWidth())), static_cast<int>(roundHalfEven(w.ScaleHeight())),
                    wr.left, wr.top};
}

using Shade = std::function<RGBTriple(int level)>;

// The shades of the strip's depth levels; failed is the first level whose look is unknown (depth
// when all are known).
struct Shades {
    RGBTriple q[4];
    int failed;
};
Shades shadesOf(const Shade& shade, int depth) {
    Shades s{};
    s.failed = depth;
    for (int k = 0; k < depth; ++k) {
        try {
            s.q[k] = shade(k);
        } catch (const AutomationError&) {
            s.failed = k;
            break;
        }
    }
    return s;
}

// A margin strip of the window: depth levels (columns for the right margin, rows for the bottom),
// each `length` long; the first three pixels of each level copy the screen unchanged. Pixel
// (level k, position n) of the strip sits at index at(k, n) of both the screen block and the
// block written into the back buffer.
template <class At>
void shadeStrip(Handle hdc, const Rect& target, std::vector<Color>& px, int depth, int length, const Shades& s,
                At at) {
    if (s.failed == depth) {
        for (int k = 0; k < depth; ++k)
            for (int n = 3; n < length; ++n) {
                Color& c = px[at(k, n)];
                c = DarkenPixel(c, s.q[k].r, s.q[k].g, s.q[k].b);
            }
        platform().WritePixels(hdc, target, px);
        return;
    }
    // An unknown look ends the shadow where it is met: the levels before it are drawn whole, that
    // level only its unchanged first pixels.
    const int w = target.width();
    for (int k = 0; k <= s.failed; ++k)
        for (int n = 0; n < (k < s.failed ? length : std::min(3, length)); ++n) {
            const std::size_t i = at(k, n);
            Color c = px[i];
            if (n > 2) c = DarkenPixel(c, s.q[k].r, s.q[k].g, s.q[k].b);
            platform().SetPixelV(hdc, target.left + static_cast<int>(i % w), target.top + static_cast<int>(i / w), c);
        }
}

// Columns W - 3 .. W - 1, every row; the first three rows copy the screen unchanged.
void shadowRight(MenuCanvas& w, const Shade& shade) {
    const Geometry g = geometryOf(w);
    if (g.W < 3 || g.H <= 0) return;
    std::vector<Color> px = screenBlock(Rect{g.L + g.W - 3, g.T, g.L + g.W, g.T + g.H});
    const Shades s = g.H > 3 ? shadesOf(shade, 3) : Shades{{}, 3};
    w.AboutToDraw(Rect{g.W - 3, 0, g.W, g.H});
    shadeStrip(w.hDC(), Rect{g.W - 3, 0, g.W, g.H}, px, 3, g.H, s,
               [](int k, int n) { return static_cast<std::size_t>(n) * 3 + k; });
}

// Rows H - rows .. H - 1, every column; the first three columns copy the screen unchanged.
void shadowBottom(MenuCanvas& w, int rows, const Shade& shade) {
    const Geometry g = geometryOf(w);
    if (g.H < rows || g.W <= 0) return;
    std::vector<Color> px = screenBlock(Rect{g.L, g.T + g.H - rows, g.L + g.W, g.T + g.H});
    const Shades s = g.W > 3 ? shadesOf(shade, rows) : Shades{{}, rows};
    const int W = g.W;
    w.AboutToDraw(Rect{0, g.H - rows, g.W, g.H});
    shadeStrip(w.hDC(), Rect{0, g.H - rows, g.W, g.H}, px, rows, g.W, s,
               [W](int k, int n) { return static_cast<std::size_t>(k) * W + n; });
}

RGBTriple grey(int v) { return RGBTriple{v, v, v}; }

}  // namespace

void DrawMenuShadowRight(MenuCanvas& w, std::int32_t s, std::int32_t t, bool placedLeft) {
    if (placedLeft) return;
    shadowRight(w, [&](int k) { return MenuShadowShade(s, t, k); });
}

void DrawMenuShadowBottom(MenuCanvas& w, std::int32_t s, std::int32_t t) {
    shadowBottom(w, 3, [&](int k) { return MenuShadowShade(s, t, k); });
}

void DrawToolTipShadowRight(MenuCanvas& w) {
    shadowRight(w, [](int k) { return grey(ToolTipShadowShade(k)); });
}

void DrawToolTipShadowBottom(MenuCanvas& w) {
    shadowBottom(w, 4, [](int k) { return grey(ToolTipShadowShade(k)); });
}

}  // namespace vm
