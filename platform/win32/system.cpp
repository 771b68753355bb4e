// Version, theme name, screen metrics, system colours and the component's module name.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

HMODULE thisModule() {
    HMODULE m = nullptr;
    // FROM_ADDRESS: the module holding this function, so a DLL finds itself, not the host exe.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &m);
    return m;
}

VersionInfo Win32Platform::GetVersionEx() {
    OSVERSIONINFOA vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&vi)) return {};
#pragma GCC diagnostic pop
    return VersionInfo{vi.dwMajorVersion, vi.dwMinorVersion, vi.dwBuildNumber, vi.dwPlatformId};
}

// ---- theme (uxtheme is loaded on demand: a system without it simply has no theme) ----
namespace {

struct Uxtheme {
    using OpenFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using NameFn = HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    using CloseFn = HRESULT(WINAPI*)(HANDLE);
    OpenFn open = nullptr;
    NameFn name = nullptr;
    CloseFn close = nullptr;

    Uxtheme() {
        HMODULE m = LoadLibraryW(L"uxtheme.dll");
        if (!m) return;
        open = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(GetProcAddress(m, "OpenThemeData")));
        name = reinterpret_cast<NameFn>(reinterpret_cast<void*>(GetProcAddress(m, "GetCurrentThemeName")));
        close = reinterpret_cast<CloseFn>(reinterpret_cast<void*>(GetProcAddress(m, "CloseThemeData")));
    }
};

const Uxtheme& uxtheme() {
    static const Uxtheme u;
    return u;
}

}  // namespace

Handle Win32Platform::OpenThemeData(Handle h, const std::u16string& classList) {
    if (!uxtheme().open) return 0;
    return handleOf(uxtheme().open(hwndOf(h), wide(classList)));
}

std::int32_t Win32Platform::GetCurrentThemeName(char16_t* file, int fileCap, char16_t* color, int colorCap) {
    if (file && fileCap > 0) file[0] = 0;
    if (color && colorCap > 0) color[0] = 0;
    if (!uxtheme().name) return static_cast<std::int32_t>(E_NOTIMPL);
    wchar_t sizeName[MAX_PATH] = {};
    return uxtheme().name(reinterpret_cast<LPWSTR>(file), fileCap, reinterpret_cast<LPWSTR>(color), colorCap,
                          sizeName, MAX_PATH);
}

std::int32_t Win32Platform::CloseThemeData(Handle theme) {
    if (!uxtheme().close) return static_cast<std::int32_t>(E_NOTIMPL);
    return uxtheme().close(reinterpret_cast<HANDLE>(theme));
}

// ---- screen ----
int Win32Platform::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Platform::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

static int screenCaps(int index) {
    HDC dc = ::GetDC(nullptr);
    const int v = GetDeviceCaps(dc, index);
    ::ReleaseDC(nullptr, dc);
    return v;
}

// The screen's DPI as this process sees it is fixed until the user logs off, and every twips
// conversion asks for it: read it once (a screen DC costs a round trip each time).
static double twipsPerPixel(int index) {
    const int dpi = screenCaps(index);
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double Win32Platform::TwipsPerPixelX() {
    static const double tpp = twipsPerPixel(LOGPIXELSX);
    return tpp;
}

double Win32Platform::TwipsPerPixelY() {
    static const double tpp = twipsPerPixel(LOGPIXELSY);
    return tpp;
}

Color Win32Platform::GetSysColor(int index) { return ::GetSysColor(index); }

bool Win32Platform::IsHighContrast() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

std::u16string Win32Platform::ModuleBaseName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(thisModule(), path, MAX_PATH);
    std::u16string s = fromWide(path, n);
    const auto slash = s.find_last_of(u"\\/");
    if (slash != std::u16string::npos) s.erase(0, slash + 1);
    const auto dot = s.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > 0) s.erase(dot);
    return s;
}

}  // namespace vm::win32
