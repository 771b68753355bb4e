// Device contexts, bitmaps, blits, pixels, fills and lines.
#include "platform/win32/win32_platform.h"

#include <algorithm>

namespace vm::win32 {

// Turns opaque Handle values into GDI handles, makes the system call and converts the answer back;
// many of the calls answer a zero handle as failure before GDI is reached. Bulk pixel transfer
// takes another path: ReadPixels and WritePixels copy through a temporary DibBlock, converting
// between its layout and Color, and drop to per-pixel calls when no block can be made. DCs and
// bitmaps handed out belong to the caller, who must release or delete them; brushes, pens and
// blocks made inside a call are gone when it returns.
Handle Win32Platform::GetDC(Handle h) { return handleOf(::GetDC(hwndOf(h))); }
int Win32Platform::ReleaseDC(Handle h, Handle dc) { return dc ? ::ReleaseDC(hwndOf(h), hdcOf(dc)) : 0; }
Handle Win32Platform::CreateDisplayDC() { return handleOf(::CreateDCA("DISPLAY", nullptr, nullptr, nullptr)); }
// Zero is passed on here: GDI then makes a memory DC compatible with the screen.
Handle Win32Platform::CreateCompatibleDC(Handle dc) { return handleOf(::CreateCompatibleDC(hdcOf(dc))); }

Handle Win32Platform::CreateCompatibleBitmap(Handle dc, int w, int h) {
    return dc ? handleOf(::CreateCompatibleBitmap(hdcOf(dc), w, h)) : 0;
}

// Returns the object that was selected before. The caller must select it back before deleting obj
// or the DC.
Handle Win32Platform::SelectObject(Handle dc, Handle obj) {
    return dc && obj ? handleOf(::SelectObject(hdcOf(dc), gdiOf(obj))) : 0;
}

bool Win32Platform::DeleteObject(Handle obj) { return obj && ::DeleteObject(gdiOf(obj)); }
bool Win32Platform::DeleteDC(Handle dc) { return dc && ::DeleteDC(hdcOf(dc)); }

Handle Win32Platform::SelectPalette(Handle dc, Handle pal, bool background) {
    return dc && pal ? handleOf(::SelectPalette(hdcOf(dc), reinterpret_cast<HPALETTE>(pal), background)) : 0;
}

// Failure is GDI_ERROR, not 0, because 0 is a valid count of changed palette entries.
unsigned Win32Platform::RealizePalette(Handle dc) { return dc ? ::RealizePalette(hdcOf(dc)) : GDI_ERROR; }

bool Win32Platform::GetBitmapSize(Handle bitmap, Size& out) {
    out = Size{};
    BITMAP bm{};
    // GetObjectW returns the bytes it wrote, so the size comparison also rejects a handle to
    // another kind of object, such as a brush.
    if (!bitmap || GetObjectW(gdiOf(bitmap), sizeof bm, &bm) != sizeof bm) return false;
    out = Size{bm.bmWidth, bm.bmHeight};
    return true;
}

// src goes unchecked because raster operations such as PATBLT use no source.
bool Win32Platform::BitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) {
    return dst && ::BitBlt(hdcOf(dst), x, y, w, h, hdcOf(src), sx, sy, rop);
}

bool Win32Platform::StretchBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, int sw, int sh,
                               std::uint32_t rop) {
    return dst && ::StretchBlt(hdcOf(dst), x, y, w, h, hdcOf(src), sx, sy, sw, sh, rop);
}

bool Win32Platform::SetPixelV(Handle dc, int x, int y, Color c) { return dc && ::SetPixelV(hdcOf(dc), x, y, c); }
Color Win32Platform::GetPixel(Handle dc, int x, int y) { return dc ? ::GetPixel(hdcOf(dc), x, y) : CLR_INVALID; }

namespace {

// A top-down 32-bit DIB section in a memory DC: the block's pixels as plain memory.
class DibBlock {
public:
    DibBlock(HDC like, int w, int h) : w_(w), h_(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // The negative height makes row 0 the top line, matching the order of the Color vectors.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = ::CreateCompatibleDC(like);
        // Each step needs the one before it. After a failure the later members stay null and the
        // destructor undoes only what was made.
        if (dc_) dib_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        if (dib_) old_ = ::SelectObject(dc_, dib_);
    }
    ~DibBlock() {
        // The old bitmap goes back first: GDI does not delete a bitmap that is still selected into
        // a DC.
        if (old_) ::SelectObject(dc_, old_);
        if (dib_) ::DeleteObject(dib_);
        if (dc_) ::DeleteDC(dc_);
    }
    DibBlock(const DibBlock&) = delete;
    DibBlock& operator=(const DibBlock&) = delete;
    bool ok() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    // 0x00RRGGBB in memory order B, G, R, x.
    std::uint32_t* row(int y) const { return bits_ + static_cast<size_t>(y) * w_; }

private:
    int w_, h_;
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Red and blue trade places: 0x00FF8000 in the block becomes Color 0x000080FF.
Color fromDib(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// The top byte is dropped, so a CLR_INVALID entry would be written as white.
std::uint32_t toDib(Color c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace

// Fills out row by row with width * height entries. Pixels outside the clip box stay CLR_INVALID,
// and the call still succeeds.
bool Win32Platform::ReadPixels(Handle dc, const Rect& r, std::vector<Color>& out) {
    out.clear();
    if (!dc) return false;
    HDC src = hdcOf(dc);
    const int w = std::max(r.width(), 0), h = std::max(r.height(), 0);
    out.assign(static_cast<size_t>(w) * h, CLR_INVALID);
    // What the DC can be read at: its bitmap, its window's visible client part, or the screen.
    RECT clip{};
    if (::GetClipBox(src, &clip) == ERROR) return false;
    const RECT in{std::max<LONG>(r.left, clip.left), std::max<LONG>(r.top, clip.top),
                  std::min<LONG>(r.right, clip.right), std::min<LONG>(r.bottom, clip.bottom)};
    if (in.right <= in.left || in.bottom <= in.top) return true;
    const int iw = in.right - in.left, ih = in.bottom - in.top;
    DibBlock block(src, iw, ih);
    if (!block.ok() || !::BitBlt(block.dc(), 0, 0, iw, ih, src, in.left, in.top, SRCCOPY)) {
        // No block to be had: fall back to pixel reads, which answer the same.
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x)
                out[static_cast<size_t>(y - r.top) * w + (x - r.left)] = ::GetPixel(src, x, y);
        return true;
    }
    ::GdiFlush();
    // The flush has to come first: GDI may batch the blit, and the block's memory is read directly
    // here.
    for (int y = 0; y < ih; ++y) {
        const std::uint32_t* row = block.row(y);
        // Skips the clipped margin. With r.left = -2 and in.left = 0, each row starts at entry 2
        // and entries 0 and 1 keep CLR_INVALID.
        Color* o = out.data() + static_cast<size_t>(in.top - r.top + y) * w + (in.left - r.left);
        for (int x = 0; x < iw; ++x) o[x] = fromDib(row[x]);
    }
    return true;
}

bool Win32Platform::WritePixels(Handle dc, const Rect& r, const std::vector<Color>& pixels) {
    if (!dc) return false;
    const int w = std::max(r.width(), 0), h = std::max(r.height(), 0);
    // A short vector is refused before any drawing, since the loops index it unchecked; surplus
    // entries are ignored.
    if (pixels.size() < static_cast<size_t>(w) * h) return false;
    if (w == 0 || h == 0) return true;
    HDC dst = hdcOf(dc);
    DibBlock block(dst, w, h);
    if (!block.ok()) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ::SetPixelV(dst, r.left + x, r.top + y, pixels[static_cast<size_t>(y) * w + x]);
        return true;
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = block.row(y);
        const Color* in = pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = toDib(in[x]);
    }
    ::GdiFlush();
    return ::BitBlt(dst, r.left, r.top, w, h, block.dc(), 0, 0, SRCCOPY);
}

bool Win32Platform::ScrollDC(Handle dc, int dx, int dy, const Rect& scroll, const Rect& clip) {
    if (!dc) return false;
    const RECT rs{scroll.left, scroll.top, scroll.right, scroll.bottom}, rc{clip.left, clip.top, clip.right, clip.bottom};
    return ::ScrollDC(hdcOf(dc), dx, dy, &rs, &rc, nullptr, nullptr) != 0;
}

// The right and bottom edges are excluded: left 0, right 10 fills columns 0 to 9.
bool Win32Platform::FillSolidRect(Handle dc, const Rect& r, Color c) {
    if (!dc) return false;
    HBRUSH brush = CreateSolidBrush(c);
    if (!brush) return false;
    const RECT rc{r.left, r.top, r.right, r.bottom};
    const bool ok = FillRect(hdcOf(dc), &rc, brush) != 0;
    ::DeleteObject(brush);
    return ok;
}

// The end point is not drawn: (0,0) to (5,0) sets x = 0 to 4.
bool Win32Platform::DrawLine(Handle dc, int x1, int y1, int x2, int y2, Color c) {
    if (!dc) return false;
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    if (!pen) return false;
    HGDIOBJ old = ::SelectObject(hdcOf(dc), pen);
    POINT prev{};
    MoveToEx(hdcOf(dc), x1, y1, &prev);
    const bool ok = LineTo(hdcOf(dc), x2, y2) != 0;
    // Puts back the DC's current position, which LineTo moved, so the caller's own line drawing is
    // undisturbed.
    MoveToEx(hdcOf(dc), prev.x, prev.y, nullptr);
    ::SelectObject(hdcOf(dc), old);
    ::DeleteObject(pen);
    return ok;
}

}  // namespace vm::win32
