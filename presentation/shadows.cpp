#include "presentation/shadows.h"

#include <algorithm>
#include <functional>

#include "platform/runtime/automation.h"
#include "presentation/palette.h"

namespace vm {

Color DarkenPixel(Color p, int r, int g, int b) {
    auto ch = [](int v, int q) { return std::max(0, v - (255 - q)); };
    return rgb(ch(redOf(p), r), ch(greenOf(p), g), ch(blueOf(p), b));
}

namespace {

// The screen pixels of one rectangle, copied into memory with one blit.
class ScreenBlock {
public:
    ScreenBlock(const Rect& screenRect) : r_(screenRect) {
        Platform& p = platform();
        screen_ = p.GetDC(0);
        dc_ = p.CreateCompatibleDC(screen_);
        bmp_ = p.CreateCompatibleBitmap(screen_, std::max(1, r_.width()), std::max(1, r_.height()));
        old_ = p.SelectObject(dc_, bmp_);
        // Parts off the screen keep white: the screen cannot be read there.
        p.FillSolidRect(dc_, Rect{0, 0, r_.width(), r_.height()}, rgb(255, 255, 255));
        const Rect scr{0, 0, p.ScreenWidth(), p.ScreenHeight()};
        const Rect in{std::max(r_.left, scr.left), std::max(r_.top, scr.top), std::min(r_.right, scr.right),
                      std::min(r_.bottom, scr.bottom)};
        if (in.right > in.left && in.bottom > in.top)
            p.BitBlt(dc_, in.left - r_.left, in.top - r_.top, in.width(), in.height(), screen_, in.left, in.top,
                     rop::SRCCOPY);
    }
    ~ScreenBlock() {
        Platform& p = platform();
        p.SelectObject(dc_, old_);
        p.DeleteObject(bmp_);
        p.DeleteDC(dc_);
        p.ReleaseDC(0, screen_);
    }
    ScreenBlock(const ScreenBlock&) = delete;
    ScreenBlock& operator=(const ScreenBlock&) = delete;
    // The pixel at screen position (x, y), which lies inside the block.
    Color at(int x, int y) const { return platform().GetPixel(dc_, x - r_.left, y - r_.top); }

private:
    Rect r_;
    Handle screen_ = 0, dc_ = 0, bmp_ = 0, old_ = 0;
};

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

// Columns W - 3 .. W - 1, every row; the first three rows copy the screen unchanged.
void shadowRight(MenuCanvas& w, const Shade& shade) {
    const Geometry g = geometryOf(w);
    if (g.W < 3 || g.H <= 0) return;
    ScreenBlock block(Rect{g.L + g.W - 3, g.T, g.L + g.W, g.T + g.H});
    Handle hdc = w.hDC();
    try {
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < g.H; ++y) {
                const Color p = block.at(g.L + g.W - 3 + i, g.T + y);
                if (y <= 2) {
                    platform().SetPixelV(hdc, g.W - 3 + i, y, p);
                } else {
                    const RGBTriple q = shade(i);
                    platform().SetPixelV(hdc, g.W - 3 + i, y, DarkenPixel(p, q.r, q.g, q.b));
                }
            }
    } catch (const AutomationError&) {
        // An unknown look ends the shadow; the screen block is still released.
    }
}

// Rows H - rows .. H - 1, every column; the first three columns copy the screen unchanged.
void shadowBottom(MenuCanvas& w, int rows, const Shade& shade) {
    const Geometry g = geometryOf(w);
    if (g.H < rows || g.W <= 0) return;
    ScreenBlock block(Rect{g.L, g.T + g.H - rows, g.L + g.W, g.T + g.H});
    Handle hdc = w.hDC();
    try {
        for (int j = 0; j < rows; ++j)
            for (int x = 0; x < g.W; ++x) {
                const Color p = block.at(g.L + x, g.T + g.H - rows + j);
                if (x <= 2) {
                    platform().SetPixelV(hdc, x, g.H - rows + j, p);
                } else {
                    const RGBTriple q = shade(j);
                    platform().SetPixelV(hdc, x, g.H - rows + j, DarkenPixel(p, q.r, q.g, q.b));
                }
            }
    } catch (const AutomationError&) {
    }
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
