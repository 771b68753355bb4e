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

// A margin strip of the window: `depth` pixels deep (columns for the right margin, rows for the
// bottom), each `length` long, shaded in `levels` steps spread evenly over the depth; the first
// `lead` pixels along the strip copy the screen unchanged. Pixel (depth k, position n) of the
// strip sits at index at(k, n) of both the screen block and the block written into the back buffer.
struct Strip {
    int depth, levels, length, lead;
    int levelOf(int k) const { return k * levels / depth; }
};

template <class At>
void shadeStrip(Handle hdc, const Rect& target, std::vector<Color>& px, const Strip& st, const Shades& s, At at) {
    if (s.failed == st.levels) {
        for (int k = 0; k < st.depth; ++k) {
            const RGBTriple& q = s.q[st.levelOf(k)];
            for (int n = st.lead; n < st.length; ++n) {
                Color& c = px[at(k, n)];
                c = DarkenPixel(c, q.r, q.g, q.b);
            }
        }
        platform().WritePixels(hdc, target, px);
        return;
    }
    // An unknown look ends the shadow where it is met: the levels before it are drawn whole, that
    // level only its unchanged lead.
    const int w = target.width();
    for (int k = 0; k < st.depth && st.levelOf(k) <= s.failed; ++k) {
        const int level = st.levelOf(k);
        for (int n = 0; n < (level < s.failed ? st.length : std::min(st.lead, st.length)); ++n) {
            const std::size_t i = at(k, n);
            Color c = px[i];
            if (n >= st.lead) c = DarkenPixel(c, s.q[level].r, s.q[level].g, s.q[level].b);
            platform().SetPixelV(hdc, target.left + static_cast<int>(i % w), target.top + static_cast<int>(i / w), c);
        }
    }
}

// Columns W - depth .. W - 1, every row; the first rows (the lead) copy the screen unchanged.
void shadowRight(MenuCanvas& w, const Shade& shade, const LookMetrics& m) {
    const Geometry g = geometryOf(w);
    const int depth = m.shadow(), lead = m.shadow();
    if (g.W < depth || g.H <= 0) return;
    std::vector<Color> px = screenBlock(Rect{g.L + g.W - depth, g.T, g.L + g.W, g.T + g.H});
    const Shades s = g.H > lead ? shadesOf(shade, 3) : Shades{{}, 3};
    const Rect target{g.W - depth, 0, g.W, g.H};
    w.AboutToDraw(target);
    shadeStrip(w.hDC(), target, px, Strip{depth, 3, g.H, lead}, s,
               [depth](int k, int n) { return static_cast<std::size_t>(n) * depth + k; });
}

// Rows H - depth .. H - 1 in `levels` shades, every column; the first columns (the lead) copy the
// screen unchanged.
void shadowBottom(MenuCanvas& w, int levels, int depth, const Shade& shade, const LookMetrics& m) {
    const Geometry g = geometryOf(w);
    const int lead = m.shadow();
    if (g.H < depth || g.W <= 0) return;
    std::vector<Color> px = screenBlock(Rect{g.L, g.T + g.H - depth, g.L + g.W, g.T + g.H});
    const Shades s = g.W > lead ? shadesOf(shade, levels) : Shades{{}, levels};
    const int W = g.W;
    const Rect target{0, g.H - depth, g.W, g.H};
    w.AboutToDraw(target);
    shadeStrip(w.hDC(), target, px, Strip{depth, levels, g.W, lead}, s,
               [W](int k, int n) { return static_cast<std::size_t>(k) * W + n; });
}

RGBTriple grey(int v) { return RGBTriple{v, v, v}; }

}  // namespace

void DrawMenuShadowRight(MenuCanvas& w, std::int32_t s, std::int32_t t, bool placedLeft, const LookMetrics& m) {
    if (placedLeft) return;
    shadowRight(w, [&](int k) { return MenuShadowShade(s, t, k); }, m);
}

void DrawMenuShadowBottom(MenuCanvas& w, std::int32_t s, std::int32_t t, const LookMetrics& m) {
    shadowBottom(w, 3, m.shadow(), [&](int k) { return MenuShadowShade(s, t, k); }, m);
}

void DrawToolTipShadowRight(MenuCanvas& w, const LookMetrics& m) {
    shadowRight(w, [](int k) { return grey(ToolTipShadowShade(k)); }, m);
}

void DrawToolTipShadowBottom(MenuCanvas& w, const LookMetrics& m) {
    shadowBottom(w, 4, m.shadowBelow(), [](int k) { return grey(ToolTipShadowShade(k)); }, m);
}

}  // namespace vm
