#include "bench/common/paint_ops.h"

#include "bench/common/levels.h"
#include "runtime/automation.h"
#include "presentation/form_canvas.h"
#include "presentation/item_paint.h"
#include "presentation/palette.h"
#include "presentation/shadows.h"

namespace vm::bench {

void moveHighlight(frmMenu& w, const std::vector<PaintItem>& items, int& cur, bool show) {
    // cur is 1-based and 0 means no item yet: with three items it runs 0, 1, 2, 3, 1. An empty
    // list would divide by zero.
    cur = cur % static_cast<int>(items.size()) + 1;
    w.EraseHighlight();
    w.PaintHighlight(itemBandTop(w, cur), 0, items[static_cast<std::size_t>(cur - 1)]);
    // The erase and the highlight have already put their bands on the window: the update finds
    // nothing left to paint, unless the window was exposed meanwhile.
    if (show) platform().UpdateWindow(w.hWnd());
}

void repaintLevel(frmMenu& w, const std::vector<PaintItem>& items, bool show) {
    FormCanvas canvas(w);
    const LevelLook look = w.look();
    PaintMenuBackground(canvas, look, marginBitmaps());
    PaintMenuItems(canvas, look, items);
    if (show) w.Refresh();
}

// The copy must be free of highlights, since whatever the drawing holds now is what move puts back
// later.
BandRestore::BandRestore(frmMenu& w) : base_(std::make_unique<cMemDC>()) {
    base_->ChangeSize(w.ScaleWidth(), w.ScaleHeight());
    platform().BitBlt(base_->hdc(), 0, 0, w.ScaleWidth(), w.ScaleHeight(), w.hDC(), 0, 0, rop::SRCCOPY);
}

void BandRestore::move(frmMenu& w, const std::vector<PaintItem>& items, int& cur) {
    const int n = static_cast<int>(items.size());
    if (cur >= 1) {
        // The old band runs to the next band's top plus the row they share.
        const int top = itemBandTop(w, cur);
        // With band tops at 20 and 42, bottom is 43 and the copy is 43 - 20 + 1 = 24 rows high,
        // rows 20 to 43. The last item has no next band, so its copy runs to the window's lower
        // edge.
        const int bottom = cur < n ? itemBandTop(w, cur + 1) + 1 : w.ScaleHeight();
        platform().BitBlt(w.hDC(), 0, top, w.ScaleWidth(), bottom - top + 1, base_->hdc(), 0, top, rop::SRCCOPY);
    }
    cur = cur % n + 1;
    w.PaintHighlight(itemBandTop(w, cur), 0, items[static_cast<std::size_t>(cur - 1)]);
}

// Pixels come row by row, so two results can be compared only for the same window size.
std::vector<Color> drawingPixels(frmMenu& w) {
    std::vector<Color> out;
    Handle dc = w.hDC();
    for (int y = 0; y < w.ScaleHeight(); ++y)
        for (int x = 0; x < w.ScaleWidth(); ++x) out.push_back(platform().GetPixel(dc, x, y));
    return out;
}

namespace {
constexpr std::int32_t kStyle = tsMSIE, kTheme = XPBlue;  // the control's default look
}

std::shared_ptr<Form> shadowTarget(int x, int y, int w, int h) {
    auto f = std::make_shared<Form>();
    f->Load();
    const double tx = Form::twipsPerPixelX(), ty = Form::twipsPerPixelY();
    f->Move(x * tx, y * ty, w * tx, h * ty);
    f->SetBackColor(rgb(255, 255, 255));
    return f;
}

void blockShadow(Form& f) {
    FormCanvas canvas(f);
    DrawMenuShadowRight(canvas, kStyle, kTheme, false);
    DrawMenuShadowBottom(canvas, kStyle, kTheme);
}

// The margins overlap in the 3 x 3 bottom right corner, and the bottom pass overwrites it. As the
// source is the screen and not the form's drawing, the corner is darkened once, not twice. The
// form must stay hidden, or the screen would show the form itself.
void perPixelShadow(Form& f) {
    Platform& p = platform();
    Rect wr;
    p.GetWindowRect(f.hWnd(), wr);
    const int W = f.ScaleWidth(), H = f.ScaleHeight();
    Handle hdc = f.hDC();
    Handle screen = p.GetDC(0);
    // Right margin: columns W - 3 .. W - 1, every row; the first three rows copy the screen.
    for (int i = 0; i < 3; ++i) {
        const RGBTriple q = MenuShadowShade(kStyle, kTheme, i);
        for (int y = 0; y < H; ++y) {
            // With a form 200 wide at screen column 300, i = 0 writes column 197 from screen
            // column 497.
            const Color s = p.GetPixel(screen, wr.left + W - 3 + i, wr.top + y);
            p.SetPixelV(hdc, W - 3 + i, y, y <= 2 ? s : DarkenPixel(s, q.r, q.g, q.b));
        }
    }
    // Bottom margin: rows H - 3 .. H - 1, every column; the first three columns copy the screen.
    for (int j = 0; j < 3; ++j) {
        const RGBTriple q = MenuShadowShade(kStyle, kTheme, j);
        for (int x = 0; x < W; ++x) {
            const Color s = p.GetPixel(screen, wr.left + x, wr.top + H - 3 + j);
            p.SetPixelV(hdc, x, H - 3 + j, x <= 2 ? s : DarkenPixel(s, q.r, q.g, q.b));
        }
    }
    p.ReleaseDC(0, screen);
}

// The right margin comes first, column by column, then the bottom one, row by row. A 200 x 400
// form gives 3 * 400 + 3 * 200 = 1800 entries, with the shared corner in both parts.
std::vector<Color> shadowPixels(Form& f) {
    Platform& p = platform();
    const int W = f.ScaleWidth(), H = f.ScaleHeight();
    Handle hdc = f.hDC();
    std::vector<Color> out;
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < H; ++y) out.push_back(p.GetPixel(hdc, W - 3 + i, y));
    for (int j = 0; j < 3; ++j)
        for (int x = 0; x < W; ++x) out.push_back(p.GetPixel(hdc, x, H - 3 + j));
    return out;
}

Handle patternedBackdrop(const Rect& r) {
    WindowDesc d;
    d.kind = WindowDesc::Kind::Popup;
    d.visible = true;
    d.rect = r;
    // The mask wraps the colour parts into 0 to 255: at x = 40, y = 0 the red part is 280 & 255 =
    // 24.
    d.proc = [](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m != msg::WM_PAINT) return 0;
        Platform& p = platform();
        Rect rc;
        p.GetClientRect(h, rc);
        Handle dc = p.GetDC(h);
        // The colour changes every row and every four columns.
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; x += 4)
                p.FillSolidRect(dc, Rect{x, y, x + 4, y + 1}, rgb((x * 7 + y * 3) & 255, (y * 5) & 255, (x + y) & 255));
        p.ReleaseDC(h, dc);
        return 0;
    };
    const Handle h = platform().CreateWindowV(d);
    // Forces the paint now, so the pattern is on the screen before a shadow reads it.
    platform().UpdateWindow(h);
    return h;
}

}  // namespace vm::bench
