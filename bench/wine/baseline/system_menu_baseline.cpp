// The benchmarks' system-menu baseline (built only into bench_menu): it calls the system directly to
// time the system's own popup menu and a bare popup window next to our levels.
// Our headers first: their constants share names with the system headers' macros.
#include "bench/common/harness.h"
#include "bench/wine/system_baseline.h"

#include <windows.h>

#include <chrono>

namespace vm::bench::sys {
namespace {

// Times the system's popup menu until it first goes idle, and a bare popup window until its first
// paint. start() comes first, because it registers both window classes and creates the owner that
// the menu and the bare window are given; stop() destroys that owner. The window procedures pass
// their results back through these globals, which needs no locking since they run on the thread
// that does the timing. Both timing functions return microseconds, or -1 when the menu or window
// could not be created or the awaited moment did not come.
HWND gOwner = nullptr;
bool gTiming = false;
bool gIdleSeen = false;
Clock::time_point gIdleAt;
RECT gMenuRect{};

bool gPainted = false;

LRESULT CALLBACK ownerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // TrackPopupMenuEx runs its own message loop, so the end of the timing has to be caught here.
    // The first idle message means the menu is up and waiting for input; EndMenu then closes it,
    // which lets the call return without a user.
    if (m == WM_ENTERIDLE && w == MSGF_MENU && gTiming && !gIdleSeen) {
        gIdleAt = Clock::now();
        gIdleSeen = true;
        // lParam is the menu's window: its size tells how the system laid the items out.
        if (!GetWindowRect(reinterpret_cast<HWND>(l), &gMenuRect)) gMenuRect = RECT{};
        EndMenu();
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK bareProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        // FillRect takes a system colour index plus 1 in place of a brush, so that index 0 is not
        // mistaken for a null handle.
        FillRect(dc, &rc, reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
        EndPaint(h, &ps);
        gPainted = true;
        return 0;
    }
    if (m == WM_ERASEBKGND) return 1;
    return DefWindowProcW(h, m, w, l);
}

void registerClass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

void pumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

bool start() {
    registerClass(L"VmBenchOwner", ownerProc);
    registerClass(L"VmBenchBare", bareProc);
    gOwner = CreateWindowExW(0, L"VmBenchOwner", L"bench owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 20, 300, 200,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!gOwner) return false;
    SetForegroundWindow(gOwner);
    SetFocus(gOwner);
    const ULONGLONG t0 = GetTickCount64();
    // Activation may need messages handled first, so the queue is pumped for up to 2 seconds. On a
    // false return the owner window still exists and can be used.
    while (GetActiveWindow() != gOwner && GetTickCount64() - t0 < 2000) {
        pumpPending();
        Sleep(1);
    }
    pumpPending();
    return GetActiveWindow() == gOwner;
}

void stop() {
    if (gOwner) DestroyWindow(gOwner);
    gOwner = nullptr;
    pumpPending();
}

Handle ownerWindow() { return reinterpret_cast<Handle>(gOwner); }

double timeSystemMenu(const std::vector<std::u16string>& texts, int x, int y, Rect* shownRect) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return -1;
    // Ids start at 1 because with TPM_RETURNCMD a result of 0 means that nothing was chosen.
    UINT id = 1;
    for (const std::u16string& t : texts)
        AppendMenuW(menu, MF_STRING, id++, reinterpret_cast<const wchar_t*>(t.c_str()));
    // A popup menu whose owner is not in the foreground may not close properly. The pump then
    // clears waiting messages, so that they are not handled inside the timed part.
    if (GetForegroundWindow() != gOwner) SetForegroundWindow(gOwner);
    pumpPending();

    gTiming = true;
    gIdleSeen = false;
    gMenuRect = RECT{};
    const auto t0 = Clock::now();
    TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NOANIMATION, x, y, gOwner, nullptr);
    gTiming = false;
    const double us = gIdleSeen ? std::chrono::duration<double, std::micro>(gIdleAt - t0).count() : -1;
    DestroyMenu(menu);
    pumpPending();
    if (shownRect) *shownRect = Rect{gMenuRect.left, gMenuRect.top, gMenuRect.right, gMenuRect.bottom};
    return us;
}

double timeBarePopup(const Rect& r) {
    gPainted = false;
    const auto t0 = Clock::now();
    HWND h = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"VmBenchBare", L"", WS_POPUP, r.left, r.top,
                             r.width(), r.height(), gOwner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!h) return -1;
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Gives up after 5 seconds, so a window that gets no paint ends in -1 instead of a hang.
    const ULONGLONG bound = GetTickCount64() + 5000;
    while (!gPainted && GetTickCount64() < bound) pumpPending();
    const double us = gPainted ? microsSince(t0) : -1;
    DestroyWindow(h);
    pumpPending();
    return us;
}

}  // namespace vm::bench::sys
