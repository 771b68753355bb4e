// Fonts and text.
#include <cmath>

#include "platform/win32/win32_platform.h"

namespace vm::win32 {

// The forms runtime keeps a font's size as a currency value (points to 1/10000) and realises it
// as lfHeight = -MulDiv(size * 10000, LOGPIXELSY, 72 * 10000). The size goes to currency with
// round-half-to-even (as every automation conversion does) and MulDiv rounds halves away from
// zero, so 8.25 pt at 96 dpi is -11, 8 pt is -11 (10.67), 10 pt is -13 (13.33).
int fontHeightForPoints(double points, int logPixelsY) {
    const long long cy = static_cast<long long>(std::nearbyint(points * 10000.0));
    const long long num = cy * logPixelsY;
    const long long den = 720000;
    const long long mag = ((num < 0 ? -num : num) * 2 + den) / (2 * den);
    return static_cast<int>(num < 0 ? mag : -mag);
}

Handle Win32Platform::CreateFont(const FontDesc& d) {
    HDC screen = ::GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);

    LOGFONTW lf{};
    lf.lfHeight = fontHeightForPoints(d.sizePoints, dpi > 0 ? dpi : 96);
    lf.lfWeight = d.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = d.italic;
    lf.lfUnderline = d.underline;
    lf.lfStrikeOut = d.strikethrough;
    lf.lfCharSet = static_cast<BYTE>(d.charset);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::size_t n = std::min<std::size_t>(d.name.size(), LF_FACESIZE - 1);
    for (std::size_t i = 0; i < n; ++i) lf.lfFaceName[i] = static_cast<wchar_t>(d.name[i]);
    return handleOf(CreateFontIndirectW(&lf));
}

std::u16string Win32Platform::GetTextFace(Handle dc) {
    wchar_t buf[LF_FACESIZE + 1] = {};
    const int n = dc ? GetTextFaceW(hdcOf(dc), LF_FACESIZE + 1, buf) : 0;
    // The count includes the terminating NUL on some systems and not on others: trust the NUL.
    return n > 0 ? std::u16string(reinterpret_cast<const char16_t*>(buf)) : std::u16string();
}

Color Win32Platform::SetTextColor(Handle dc, Color c) { return dc ? ::SetTextColor(hdcOf(dc), c) : CLR_INVALID; }
Color Win32Platform::GetTextColor(Handle dc) { return dc ? ::GetTextColor(hdcOf(dc)) : CLR_INVALID; }
int Win32Platform::SetBkModeTransparent(Handle dc) { return dc ? ::SetBkMode(hdcOf(dc), TRANSPARENT) : 0; }

bool Win32Platform::GetTextExtentPoint32A(Handle dc, std::string_view t, Size& out) {
    out = Size{};
    SIZE s{};
    if (!dc || !::GetTextExtentPoint32A(hdcOf(dc), t.data(), static_cast<int>(t.size()), &s)) return false;
    out = Size{s.cx, s.cy};
    return true;
}

bool Win32Platform::GetTextExtentPoint32W(Handle dc, std::u16string_view t, Size& out) {
    out = Size{};
    SIZE s{};
    if (!dc || !::GetTextExtentPoint32W(hdcOf(dc), wide(t), static_cast<int>(t.size()), &s)) return false;
    out = Size{s.cx, s.cy};
    return true;
}

// DrawText never gets DT_MODIFYSTRING here: the views are read-only.
int Win32Platform::DrawTextA(Handle dc, std::string_view t, Rect& r, std::uint32_t format) {
    if (!dc) return 0;
    RECT rc{r.left, r.top, r.right, r.bottom};
    std::string copy(t);
    const int h = ::DrawTextA(hdcOf(dc), copy.data(), static_cast<int>(copy.size()), &rc, format & ~DT_MODIFYSTRING);
    r = Rect{rc.left, rc.top, rc.right, rc.bottom};
    return h;
}

int Win32Platform::DrawTextW(Handle dc, std::u16string_view t, Rect& r, std::uint32_t format) {
    if (!dc) return 0;
    RECT rc{r.left, r.top, r.right, r.bottom};
    std::u16string copy(t);
    const int h = ::DrawTextW(hdcOf(dc), reinterpret_cast<LPWSTR>(copy.data()), static_cast<int>(copy.size()), &rc,
                              format & ~DT_MODIFYSTRING);
    r = Rect{rc.left, rc.top, rc.right, rc.bottom};
    return h;
}

bool Win32Platform::TextOutA(Handle dc, int x, int y, std::string_view t) {
    return dc && ::TextOutA(hdcOf(dc), x, y, t.data(), static_cast<int>(t.size()));
}

bool Win32Platform::GetTextMetricsW(Handle dc, FontMetrics& out) {
    out = FontMetrics{};
    TEXTMETRICW tm{};
    if (!dc || !::GetTextMetricsW(hdcOf(dc), &tm)) return false;
    out = FontMetrics{tm.tmHeight, tm.tmAscent};
    return true;
}

bool Win32Platform::GetTextExtentExPointW(Handle dc, std::u16string_view t, std::vector<int>& extents, Size& out) {
    out = Size{};
    extents.assign(t.size(), 0);
    if (!dc) return false;
    if (t.empty()) return true;  // the call answers 0 x 0 for a count of 0
    SIZE s{};
    INT fit = 0;
    if (!::GetTextExtentExPointW(hdcOf(dc), wide(t), static_cast<int>(t.size()), 0, &fit, extents.data(), &s))
        return false;
    out = Size{s.cx, s.cy};
    return true;
}

bool Win32Platform::ExtTextOutW(Handle dc, int x, int y, const Rect& clip, std::u16string_view t) {
    const RECT rc{clip.left, clip.top, clip.right, clip.bottom};
    return dc && ::ExtTextOutW(hdcOf(dc), x, y, ETO_CLIPPED, &rc, wide(t), static_cast<UINT>(t.size()), nullptr);
}

}  // namespace vm::win32
