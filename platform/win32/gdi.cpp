// Device contexts, bitmaps, blits, pixels, fills and lines.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

Handle Win32Platform::GetDC(Handle h) { return handleOf(::GetDC(hwndOf(h))); }
int Win32Platform::ReleaseDC(Handle h, Handle dc) { return dc ? ::ReleaseDC(hwndOf(h), hdcOf(dc)) : 0; }
Handle Win32Platform::CreateDisplayDC() { return handleOf(::CreateDCA("DISPLAY", nullptr, nullptr, nullptr)); }
Handle Win32Platform::CreateCompatibleDC(Handle dc) { return handleOf(::CreateCompatibleDC(hdcOf(dc))); }

Handle Win32Platform::CreateCompatibleBitmap(Handle dc, int w, int h) {
    return dc ? handleOf(::CreateCompatibleBitmap(hdcOf(dc), w, h)) : 0;
}

Handle Win32Platform::SelectObject(Handle dc, Handle obj) {
    return dc && obj ? handleOf(::SelectObject(hdcOf(dc), gdiOf(obj))) : 0;
}

bool Win32Platform::DeleteObject(Handle obj) { return obj && ::DeleteObject(gdiOf(obj)); }
bool Win32Platform::DeleteDC(Handle dc) { return dc && ::DeleteDC(hdcOf(dc)); }

Handle Win32Platform::SelectPalette(Handle dc, Handle pal, bool background) {
    return dc && pal ? handleOf(::SelectPalette(hdcOf(dc), reinterpret_cast<HPALETTE>(pal), background)) : 0;
}

unsigned Win32Platform::RealizePalette(Handle dc) { return dc ? ::RealizePalette(hdcOf(dc)) : GDI_ERROR; }

bool Win32Platform::GetBitmapSize(Handle bitmap, Size& out) {
    out = Size{};
    BITMAP bm{};
    if (!bitmap || GetObjectW(gdiOf(bitmap), sizeof bm, &bm) != sizeof bm) return false;
    out = Size{bm.bmWidth, bm.bmHeight};
    return true;
}

bool Win32Platform::BitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) {
    return dst && ::BitBlt(hdcOf(dst), x, y, w, h, hdcOf(src), sx, sy, rop);
}

bool Win32Platform::StretchBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, int sw, int sh,
                               std::uint32_t rop) {
    return dst && ::StretchBlt(hdcOf(dst), x, y, w, h, hdcOf(src), sx, sy, sw, sh, rop);
}

bool Win32Platform::SetPixelV(Handle dc, int x, int y, Color c) { return dc && ::SetPixelV(hdcOf(dc), x, y, c); }
Color Win32Platform::GetPixel(Handle dc, int x, int y) { return dc ? ::GetPixel(hdcOf(dc), x, y) : CLR_INVALID; }

bool Win32Platform::FillSolidRect(Handle dc, const Rect& r, Color c) {
    if (!dc) return false;
    HBRUSH brush = CreateSolidBrush(c);
    if (!brush) return false;
    const RECT rc{r.left, r.top, r.right, r.bottom};
    const bool ok = FillRect(hdcOf(dc), &rc, brush) != 0;
    ::DeleteObject(brush);
    return ok;
}

bool Win32Platform::DrawLine(Handle dc, int x1, int y1, int x2, int y2, Color c) {
    if (!dc) return false;
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    if (!pen) return false;
    HGDIOBJ old = ::SelectObject(hdcOf(dc), pen);
    POINT prev{};
    MoveToEx(hdcOf(dc), x1, y1, &prev);
    const bool ok = LineTo(hdcOf(dc), x2, y2) != 0;
    MoveToEx(hdcOf(dc), prev.x, prev.y, nullptr);
    ::SelectObject(hdcOf(dc), old);
    ::DeleteObject(pen);
    return ok;
}

}  // namespace vm::win32
