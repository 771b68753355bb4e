// Monitors: the real MonitorFromPoint / MonitorFromWindow / GetMonitorInfoW / EnumDisplayMonitors.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

namespace {
Rect rectOf(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// A named callback: 32-bit lambdas do not convert to the stdcall function pointer.
BOOL CALLBACK addMonitor(HMONITOR m, HDC, LPRECT, LPARAM data) {
    reinterpret_cast<std::vector<Handle>*>(data)->push_back(handleOf(m));
    return TRUE;
}
}  // namespace

Handle Win32Platform::MonitorFromPoint(Point p, std::uint32_t flags) {
    return handleOf(::MonitorFromPoint(POINT{p.x, p.y}, flags));
}

Handle Win32Platform::MonitorFromWindow(Handle hwnd, std::uint32_t flags) {
    return handleOf(::MonitorFromWindow(hwndOf(hwnd), flags));
}

bool Win32Platform::GetMonitorInfo(Handle monitor, MonitorInfo& out) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!monitor || !::GetMonitorInfoW(reinterpret_cast<HMONITOR>(monitor), &mi)) return false;
    // dpi 0: the server declares no per-monitor awareness, so every monitor answers the system's.
    out = MonitorInfo{rectOf(mi.rcMonitor), rectOf(mi.rcWork), (mi.dwFlags & MONITORINFOF_PRIMARY) != 0, 0};
    return true;
}

std::vector<Handle> Win32Platform::EnumDisplayMonitors() {
    std::vector<Handle> out;
    ::EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&out));
    return out;
}

}  // namespace vm::win32
