// GDI of the offscreen desktop: device contexts (window, screen, display, memory), bitmaps with
// 32-bit pixels (and the 1-bit stock bitmap of a fresh memory DC), selection and deletion, and the
// raster operations the control uses.
//
// StretchBlt follows the default stretch mode of a new DC, BLACKONWHITE, with the sampling of the
// real GDI: along each axis, when enlarging (or keeping) a size, destination index d takes source
// index ((2d + 1) * srcLen - 1) / (2 * dstLen); when shrinking, source index s goes to destination
// ((2s + 1) * dstLen - 1) / (2 * srcLen) and the source pixels meeting in one destination pixel are
// combined with a bitwise AND of their colours.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {

using offscreen::DcKind;
using offscreen::DcObj;
using offscreen::GdiObj;
using offscreen::ObjKind;
using offscreen::Surface;

namespace offscreen {

void Surface::resize(int w, int h, Color fill) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, monochrome ? toMonochrome(fill) : fill);
}

void Surface::set(int x, int y, Color c) { pixels[static_cast<size_t>(y) * width + x] = monochrome ? toMonochrome(c) : c; }

void Surface::scroll(int dx, int dy, const Rect& from, const Rect& clip) {
    const Rect all{0, 0, width, height};
    const Rect to = intersect(offsetRect(intersect(intersect(from, clip), all), dx, dy), intersect(clip, all));
    if (isEmptyRect(to)) return;
    const auto n = static_cast<size_t>(to.width());
    // Rows in the order that reads each source row before it is overwritten; memmove handles dx.
    auto move = [&](int y) {
        Color* row = pixels.data() + static_cast<size_t>(y) * width;
        std::memmove(row + to.left, pixels.data() + static_cast<size_t>(y - dy) * width + (to.left - dx), n * sizeof(Color));
    };
    if (dy > 0)
        for (int y = to.bottom - 1; y >= to.top; --y) move(y);
    else
        for (int y = to.top; y < to.bottom; ++y) move(y);
}

Color toMonochrome(Color c) {
    // Nearest of the two palette entries by squared distance; a tie goes to black (the first entry).
    auto sq = [](int v) { return v * v; };
    int dBlack = sq(redOf(c)) + sq(greenOf(c)) + sq(blueOf(c));
    int dWhite = sq(255 - redOf(c)) + sq(255 - greenOf(c)) + sq(255 - blueOf(c));
    return dWhite < dBlack ? 0xFFFFFFu : 0u;
}

}  // namespace offscreen

OffscreenPlatform::OffscreenPlatform() {
    auto stockBmp = std::make_unique<GdiObj>();
    stockBitmap_ = stockBmp->handle = newHandle();
    stockBmp->kind = ObjKind::Bitmap;
    stockBmp->bitmap = std::make_shared<Surface>();
    stockBmp->bitmap->monochrome = true;
    stockBmp->bitmap->resize(1, 1, 0);
    stockBmp->stock = true;
    objs_[stockBitmap_] = std::move(stockBmp);

    auto stockFont = std::make_unique<GdiObj>();
    stockFont_ = stockFont->handle = newHandle();
    stockFont->kind = ObjKind::Font;
    stockFont->font.desc.name = u"System";
    stockFont->font.desc.sizePoints = 10;
    stockFont->stock = true;
    objs_[stockFont_] = std::move(stockFont);

    auto stockPal = std::make_unique<GdiObj>();
    stockPalette_ = stockPal->handle = newHandle();
    stockPal->kind = ObjKind::Palette;
    stockPal->stock = true;
    objs_[stockPalette_] = std::move(stockPal);

    desktopPattern_ = &OffscreenPlatform::defaultDesktopPixel;
    setMonitors({Rect{0, 0, screenW_, screenH_}});
}

OffscreenPlatform::~OffscreenPlatform() = default;

DcObj* OffscreenPlatform::dc(Handle h) const {
    auto it = dcs_.find(h);
    return it == dcs_.end() ? nullptr : it->second.get();
}

GdiObj* OffscreenPlatform::obj(Handle h) const {
    auto it = objs_.find(h);
    return it == objs_.end() ? nullptr : it->second.get();
}

bool OffscreenPlatform::dcBounds(const DcObj& d, int& w, int& h) {
    switch (d.kind) {
        case DcKind::Memory: {
            GdiObj* b = obj(d.bitmap);
            if (!b || !b->bitmap) return false;
            w = b->bitmap->width;
            h = b->bitmap->height;
            return true;
        }
        case DcKind::Window: {
            offscreen::WindowObj* wo = win(d.hwnd);
            if (!wo) return false;
            w = wo->surface.width;
            h = wo->surface.height;
            return true;
        }
        default:
            // The screen DC's clip starts at the primary monitor's corner: a blit or fill reaches
            // monitors to the right and below; GetPixel and ReadPixels read every monitor.
            w = std::max(virtual_.right, 1);
            h = std::max(virtual_.bottom, 1);
            return true;
    }
}

bool OffscreenPlatform::dcMonochrome(const DcObj& d) {
    if (d.kind != DcKind::Memory) return false;
    GdiObj* b = obj(d.bitmap);
    return b && b->bitmap && b->bitmap->monochrome;
}

offscreen::Surface* OffscreenPlatform::surfaceOf(const DcObj& d) {
    if (d.kind == DcKind::Memory) {
        GdiObj* b = obj(d.bitmap);
        return b ? b->bitmap.get() : nullptr;
    }
    if (d.kind == DcKind::Window) {
        offscreen::WindowObj* wo = win(d.hwnd);
        return wo ? &wo->surface : nullptr;
    }
    return nullptr;
}

Color OffscreenPlatform::readPixel(const DcObj& d, int x, int y) {
    switch (d.kind) {
        case DcKind::Memory: {
            GdiObj* b = obj(d.bitmap);
            if (!b || !b->bitmap || !b->bitmap->inside(x, y)) return CLR_INVALID;
            return b->bitmap->get(x, y);
        }
        case DcKind::Window: {
            offscreen::WindowObj* wo = win(d.hwnd);
            if (!wo || !wo->surface.inside(x, y)) return CLR_INVALID;
            return wo->surface.get(x, y);
        }
        default: return composedPixel(x, y);
    }
}

void OffscreenPlatform::writePixel(const DcObj& d, int x, int y, Color c) {
    c &= 0xFFFFFF;
    switch (d.kind) {
        case DcKind::Memory: {
            GdiObj* b = obj(d.bitmap);
            if (b && b->bitmap && b->bitmap->inside(x, y)) b->bitmap->set(x, y, c);
            return;
        }
        case DcKind::Window: {
            offscreen::WindowObj* wo = win(d.hwnd);
            if (wo && wo->surface.inside(x, y)) wo->surface.set(x, y, c);
            return;
        }
        default: screenWrite(x, y, c);
    }
}

Handle OffscreenPlatform::GetDC(Handle hwnd) {
    if (hwnd && !win(hwnd)) return 0;
    auto d = std::make_unique<DcObj>();
    Handle h = d->handle = newHandle();
    d->kind = hwnd ? DcKind::Window : DcKind::Screen;
    d->hwnd = hwnd;
    d->font = stockFont_;
    d->palette = stockPalette_;
    dcs_[h] = std::move(d);
    return h;
}

int OffscreenPlatform::ReleaseDC(Handle, Handle hdc) {
    DcObj* d = dc(hdc);
    if (!d || (d->kind != DcKind::Window && d->kind != DcKind::Screen)) return 0;
    dcs_.erase(hdc);
    return 1;
}

Handle OffscreenPlatform::CreateDisplayDC() {
    Handle h = GetDC(0);
    dc(h)->kind = DcKind::Display;
    return h;
}

Handle OffscreenPlatform::CreateCompatibleDC(Handle hdc) {
    if (hdc && !dc(hdc)) return 0;
    auto d = std::make_unique<DcObj>();
    Handle h = d->handle = newHandle();
    d->kind = DcKind::Memory;
    d->bitmap = stockBitmap_;  // a fresh memory DC holds the 1x1 monochrome stock bitmap
    d->font = stockFont_;
    d->palette = stockPalette_;
    dcs_[h] = std::move(d);
    return h;
}

Handle OffscreenPlatform::CreateCompatibleBitmap(Handle hdc, int w, int h) {
    DcObj* d = dc(hdc);
    if (!d || w < 0 || h < 0) return 0;
    auto g = std::make_unique<GdiObj>();
    Handle handle = g->handle = newHandle();
    g->kind = ObjKind::Bitmap;
    g->bitmap = std::make_shared<Surface>();
    // Compatible with a memory DC means compatible with its selected bitmap: the fresh DC's
    // stock bitmap is monochrome, and so is a 0 x 0 request (GDI answers it with a 1 x 1 mono bitmap).
    g->bitmap->monochrome = dcMonochrome(*d) || w == 0 || h == 0;
    if (w == 0 || h == 0) w = h = 1;
    g->bitmap->resize(w, h, 0);
    objs_[handle] = std::move(g);
    return handle;
}

void OffscreenPlatform::maybeFinishDelete(Handle h) {
    if (!pendingDelete_.count(h)) return;
    GdiObj* g = obj(h);
    if (g && g->selectedInto) return;
    pendingDelete_.erase(h);
    objs_.erase(h);
}

Handle OffscreenPlatform::SelectObject(Handle hdc, Handle o) {
    DcObj* d = dc(hdc);
    GdiObj* g = obj(o);
    if (!d || !g) return 0;
    if (g->kind == ObjKind::Bitmap) {
        if (d->kind != DcKind::Memory) return 0;
        if (!g->stock && g->selectedInto && g->selectedInto != hdc) return 0;  // one DC at a time
        Handle prev = d->bitmap;
        if (prev == o) return prev;
        if (GdiObj* p = obj(prev); p && !p->stock) p->selectedInto = 0;
        d->bitmap = o;
        if (!g->stock) g->selectedInto = hdc;
        maybeFinishDelete(prev);
        return prev;
    }
    if (g->kind == ObjKind::Font) {
        Handle prev = d->font;
        d->font = o;
        return prev;
    }
    return 0;  // palettes go through SelectPalette
}

bool OffscreenPlatform::DeleteObject(Handle o) {
    GdiObj* g = obj(o);
    if (!g) return false;
    if (g->stock) return true;
    if (g->kind == ObjKind::Bitmap && g->selectedInto) {
        pendingDelete_.insert(o);  // deleted once its DC lets go of it, as GDI does
        return true;
    }
    objs_.erase(o);
    return true;
}

bool OffscreenPlatform::DeleteDC(Handle hdc) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    Handle bmp = d->bitmap;
    if (GdiObj* b = obj(bmp); b && !b->stock) b->selectedInto = 0;
    dcs_.erase(hdc);
    maybeFinishDelete(bmp);
    return true;
}

Handle OffscreenPlatform::SelectPalette(Handle hdc, Handle palette, bool) {
    DcObj* d = dc(hdc);
    if (!d) return 0;
    Handle prev = d->palette ? d->palette : stockPalette_;
    d->palette = palette;
    return prev;
}

unsigned OffscreenPlatform::RealizePalette(Handle hdc) { return dc(hdc) ? 0u : 0u; }

bool OffscreenPlatform::GetBitmapSize(Handle bitmap, Size& out) {
    GdiObj* g = obj(bitmap);
    if (!g || g->kind != ObjKind::Bitmap || !g->bitmap) return false;
    out = {g->bitmap->width, g->bitmap->height};
    return true;
}

namespace {
// Colour conversion between a monochrome and a colour DC during a blit, as GDI does it:
// mono to colour maps white to the destination's background and black to its text colour;
// colour to mono maps the source's background colour to white and everything else to black.
Color convertForBlit(Color c, bool srcMono, bool dstMono, const DcObj& s, const DcObj& d) {
    if (srcMono && !dstMono) return c == 0xFFFFFFu ? d.bkColor : d.textColor;
    if (!srcMono && dstMono) return c == (s.bkColor & 0xFFFFFF) ? 0xFFFFFFu : 0u;
    return c;
}

// Source index ranges [first, last] feeding each destination index along one axis.
std::vector<std::pair<int, int>> stretchMap(int dstLen, int srcLen) {
    std::vector<std::pair<int, int>> m(static_cast<size_t>(dstLen), {-1, -2});
    if (dstLen >= srcLen) {
        for (int d = 0; d < dstLen; ++d) {
            int s = static_cast<int>(((2LL * d + 1) * srcLen - 1) / (2LL * dstLen));
            m[static_cast<size_t>(d)] = {s, s};
        }
    } else {
        for (int s = 0; s < srcLen; ++s) {
            int d = static_cast<int>(((2LL * s + 1) * dstLen - 1) / (2LL * srcLen));
            auto& r = m[static_cast<size_t>(d)];
            if (r.first < 0) r.first = s;
            r.second = s;
        }
    }
    return m;
}
}  // namespace

bool OffscreenPlatform::BitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) {
    DcObj* D = dc(dst);
    DcObj* S = dc(src);
    if (!D || !S || rop != rop::SRCCOPY) return false;
    if (w <= 0 || h <= 0) return true;
    int sw = 0, sh = 0, dw = 0, dh = 0;
    if (!dcBounds(*S, sw, sh) || !dcBounds(*D, dw, dh)) return false;
    const bool srcMono = dcMonochrome(*S), dstMono = dcMonochrome(*D);
    // Read everything first: source and destination may be the same surface.
    std::vector<Color> buf(static_cast<size_t>(w) * h, CLR_INVALID);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int px = sx + i, py = sy + j;
            if (px < 0 || py < 0 || px >= sw || py >= sh) continue;  // outside the source: left alone
            buf[static_cast<size_t>(j) * w + i] = convertForBlit(readPixel(*S, px, py), srcMono, dstMono, *S, *D);
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Color c = buf[static_cast<size_t>(j) * w + i];
            int px = x + i, py = y + j;
            if (c != CLR_INVALID && px >= 0 && py >= 0 && px < dw && py < dh) writePixel(*D, px, py, c);
        }
    return true;
}

bool OffscreenPlatform::StretchBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, int sw, int sh,
                                   std::uint32_t rop) {
    DcObj* D = dc(dst);
    DcObj* S = dc(src);
    if (!D || !S || rop != rop::SRCCOPY) return false;
    if (w < 0 || h < 0 || sw < 0 || sh < 0) return false;  // mirroring is not modelled
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    int srcW = 0, srcH = 0, dw = 0, dh = 0;
    if (!dcBounds(*S, srcW, srcH) || !dcBounds(*D, dw, dh)) return false;
    const bool srcMono = dcMonochrome(*S), dstMono = dcMonochrome(*D);
    auto mx = stretchMap(w, sw), my = stretchMap(h, sh);
    std::vector<Color> buf(static_cast<size_t>(w) * h, CLR_INVALID);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Color acc = CLR_INVALID;
            for (int v = my[static_cast<size_t>(j)].first; v <= my[static_cast<size_t>(j)].second; ++v)
                for (int u = mx[static_cast<size_t>(i)].first; u <= mx[static_cast<size_t>(i)].second; ++u) {
                    int px = sx + u, py = sy + v;
                    if (px < 0 || py < 0 || px >= srcW || py >= srcH) continue;
                    Color c = convertForBlit(readPixel(*S, px, py), srcMono, dstMono, *S, *D);
                    acc = acc == CLR_INVALID ? c : (acc & c);  // BLACKONWHITE keeps the AND of eliminated pixels
                }
            buf[static_cast<size_t>(j) * w + i] = acc;
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Color c = buf[static_cast<size_t>(j) * w + i];
            int px = x + i, py = y + j;
            if (c != CLR_INVALID && px >= 0 && py >= 0 && px < dw && py < dh) writePixel(*D, px, py, c);
        }
    return true;
}

bool OffscreenPlatform::SetPixelV(Handle hdc, int x, int y, Color c) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    int w = 0, h = 0;
    if (dcBounds(*d, w, h) && x >= 0 && y >= 0 && x < w && y < h) writePixel(*d, x, y, c);
    return true;  // a pixel outside the surface is clipped away, and the call still succeeds
}

Color OffscreenPlatform::GetPixel(Handle hdc, int x, int y) {
    DcObj* d = dc(hdc);
    if (!d) return CLR_INVALID;
    return readPixel(*d, x, y);
}

bool OffscreenPlatform::ReadPixels(Handle hdc, const Rect& r, std::vector<Color>& out) {
    out.clear();
    DcObj* d = dc(hdc);
    if (!d) return false;
    const int w = std::max(r.width(), 0), h = std::max(r.height(), 0);
    out.resize(static_cast<size_t>(w) * h);
    if (const Surface* s = surfaceOf(*d)) {
        // A bitmap or window: whole rows at once, CLR_INVALID where the block leaves it.
        std::fill(out.begin(), out.end(), CLR_INVALID);
        const Rect in = intersect(r, Rect{0, 0, s->width, s->height});
        for (int y = in.top; !isEmptyRect(in) && y < in.bottom; ++y)
            std::copy_n(s->pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->width + in.left, in.width(),
                        out.begin() + static_cast<std::ptrdiff_t>(y - r.top) * w + (in.left - r.left));
        return true;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out[static_cast<size_t>(j) * w + i] = readPixel(*d, r.left + i, r.top + j);
    return true;
}

bool OffscreenPlatform::WritePixels(Handle hdc, const Rect& r, const std::vector<Color>& pixels) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    const int w = std::max(r.width(), 0), h = std::max(r.height(), 0);
    if (pixels.size() < static_cast<size_t>(w) * h) return false;
    int sw = 0, sh = 0;
    if (!dcBounds(*d, sw, sh)) return true;
    for (int j = std::max(0, -r.top); j < h && r.top + j < sh; ++j)
        for (int i = std::max(0, -r.left); i < w && r.left + i < sw; ++i)
            writePixel(*d, r.left + i, r.top + j, pixels[static_cast<size_t>(j) * w + i]);
    return true;
}

bool OffscreenPlatform::ScrollDC(Handle hdc, int dx, int dy, const Rect& scroll, const Rect& clip) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    if (Surface* s = surfaceOf(*d)) {
        s->scroll(dx, dy, scroll, clip);
        return true;
    }
    // The screen: what is visible at each pixel, read whole before anything is written.
    int w = 0, h = 0;
    if (!dcBounds(*d, w, h)) return true;
    const Rect all{0, 0, w, h};
    const Rect to = intersect(offsetRect(intersect(intersect(scroll, clip), all), dx, dy), intersect(clip, all));
    if (isEmptyRect(to)) return true;
    std::vector<Color> buf;
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x) buf.push_back(readPixel(*d, x - dx, y - dy));
    std::size_t i = 0;
    for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x) writePixel(*d, x, y, buf[i++]);
    return true;
}

bool OffscreenPlatform::FillSolidRect(Handle hdc, const Rect& r, Color c) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    int w = 0, h = 0;
    if (!dcBounds(*d, w, h)) return true;
    for (int y = std::max(0, r.top); y < std::min(h, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(w, r.right); ++x) writePixel(*d, x, y, c);
    return true;
}

bool OffscreenPlatform::DrawLine(Handle hdc, int x1, int y1, int x2, int y2, Color c) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    int w = 0, h = 0;
    if (!dcBounds(*d, w, h)) return true;
    // Bresenham from the start point; the end point itself is not drawn, as LineTo leaves it.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < w && y < h) writePixel(*d, x, y, c);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return true;
}

}  // namespace vm
