// The win32 backend: every Platform operation is the real USER32 / GDI32 / COMCTL32 / UXTHEME /
// KERNEL32 call of the same name. Only this folder (and the COM face in com/) sees <windows.h>.
//
// Window procedures. All windows share one class (CS_OWNDC: GetDC of a window hands back the same
// DC every time, with what was selected into it); each window's std::function is kept in a
// per-thread table keyed by HWND. A procedure that returns 0 gets default processing
// (DefWindowProcW supplies the result): procedures written for both backends answer only what they
// handle, and 0 is what the default answers for almost every message they care about (a procedure
// that wants MA_NOACTIVATE returns 3, one that erased returns 1 from WM_ERASEBKGND, and so on).
// WM_PAINT is the exception: after the procedure has painted (through GetDC), the window is
// validated, because a procedure cannot call BeginPaint through the interface and an unvalidated
// window receives WM_PAINT forever.
#pragma once

// The interface first: its constants and member names are also macros of the system headers.
#include "platform/driver.h"
#include "platform/platform.h"

#include <windows.h>
#include <commctrl.h>

// Function-name macros that would rename the interface's members (SendMessage -> SendMessageW).
#undef SendMessage
#undef PostMessage
#undef SetProp
#undef GetProp
#undef RemoveProp
#undef CreateFont
#undef GetTextFace
#undef GetVersionEx
#undef SetWindowsHookEx
#undef GetMonitorInfo

#include <memory>
#include <string>
#include <unordered_map>

namespace vm::win32 {

inline HWND hwndOf(Handle h) { return reinterpret_cast<HWND>(h); }
inline HDC hdcOf(Handle h) { return reinterpret_cast<HDC>(h); }
inline HGDIOBJ gdiOf(Handle h) { return reinterpret_cast<HGDIOBJ>(h); }
template <class T> Handle handleOf(T p) { return reinterpret_cast<Handle>(p); }

inline const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline const wchar_t* wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }
inline std::u16string fromWide(const wchar_t* s, std::size_t n) {
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// The module that holds this code (the executable, or the DLL when linked into one).
HMODULE thisModule();

// The one window class (registered on first use).
const wchar_t* windowClassName();

class Win32Platform : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    const char* name() const override { return "win32"; }

    // windows (window.cpp)
    Handle CreateWindowV(const WindowDesc& desc) override;
    bool DestroyWindow(Handle hwnd) override;
    bool IsWindow(Handle hwnd) override;
    bool IsWindowVisible(Handle hwnd) override;
    bool GetWindowRect(Handle hwnd, Rect& out) override;
    bool GetClientRect(Handle hwnd, Rect& out) override;
    bool SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) override;
    bool MoveWindow(Handle hwnd, int x, int y, int cx, int cy) override;
    bool ShowWindow(Handle hwnd, int cmd) override;
    Handle GetParent(Handle hwnd) override;
    Handle GetAncestorRoot(Handle hwnd) override;
    Handle GetActiveWindow() override;
    Handle SetActiveWindow(Handle hwnd) override;
    bool SetForegroundWindow(Handle hwnd) override;
    Handle GetFocus() override;
    Handle SetFocus(Handle hwnd) override;
    bool EnableWindow(Handle hwnd, bool enable) override;
    bool IsWindowEnabled(Handle hwnd) override;
    Handle WindowFromPoint(Point screen) override;
    Handle SetCapture(Handle hwnd) override;
    bool ReleaseCapture() override;
    Handle GetCapture() override;
    bool InvalidateRect(Handle hwnd) override;
    bool InvalidateRect(Handle hwnd, const Rect& r) override;
    bool GetUpdateRect(Handle hwnd, Rect& out) override;
    bool UpdateWindow(Handle hwnd) override;
    bool ScrollWindowEx(Handle hwnd, int dx, int dy, const Rect& scroll, const Rect& clip) override;
    bool ClientToScreen(Handle hwnd, Point& p) override;
    bool ScreenToClient(Handle hwnd, Point& p) override;

    // messages and subclassing (messages.cpp)
    std::intptr_t SendMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
    bool PostMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
    void ProcessPendingMessages() override;
    bool PumpUntil(const std::function<bool()>& done, int boundMs) override;
    bool AddMessageObserver(Handle hwnd, std::uintptr_t id, MessageObserver observer) override;
    bool RemoveMessageObserver(Handle hwnd, std::uintptr_t id) override;
    bool SetProp(Handle hwnd, const std::u16string& name, std::intptr_t value) override;
    std::intptr_t GetProp(Handle hwnd, const std::u16string& name) override;
    std::intptr_t RemoveProp(Handle hwnd, const std::u16string& name) override;

    // cursor, keys, timers, hooks, layouts (input.cpp)
    bool GetCursorPos(Point& out) override;
    bool SetCursorPos(int x, int y) override;
    std::int16_t GetAsyncKeyState(int vkey) override;
    std::uintptr_t SetTimer(Handle hwnd, std::uintptr_t id, std::uint32_t ms) override;
    bool KillTimer(Handle hwnd, std::uintptr_t id) override;
    std::uint32_t GetTickCount() override;
    Handle SetWindowsHookEx(int idHook, HookProc proc, std::uint32_t threadId) override;
    bool UnhookWindowsHookEx(Handle hook) override;
    std::intptr_t CallNextHookEx(Handle hook, int code, std::uintptr_t w, std::intptr_t l) override;
    std::uint32_t GetCurrentThreadId() override;
    bool GetDefaultInputLang(std::uintptr_t& layout) override;
    std::vector<std::uintptr_t> GetKeyboardLayoutList() override;
    std::int16_t VkKeyScanExA(char ch, std::uintptr_t layout) override;

    // system information (system.cpp)
    VersionInfo GetVersionEx() override;
    Handle OpenThemeData(Handle hwnd, const std::u16string& classList) override;
    std::int32_t GetCurrentThemeName(char16_t* file, int fileCap, char16_t* color, int colorCap) override;
    std::int32_t CloseThemeData(Handle theme) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
    Color GetSysColor(int index) override;
    bool IsHighContrast() override;
    std::u16string ModuleBaseName() override;

    // monitors (monitors.cpp) and accessibility (accessible.cpp)
    Handle MonitorFromPoint(Point screen, std::uint32_t flags) override;
    Handle MonitorFromWindow(Handle hwnd, std::uint32_t flags) override;
    bool GetMonitorInfo(Handle monitor, MonitorInfo& out) override;
    std::vector<Handle> EnumDisplayMonitors() override;
    void SetAccessibleSource(Handle hwnd, std::shared_ptr<AccessibleSource> source) override;
    void NotifyWinEvent(std::uint32_t event, Handle hwnd, std::int32_t idObject, std::int32_t idChild) override;

    // device contexts and GDI (gdi.cpp)
    Handle GetDC(Handle hwnd) override;
    int ReleaseDC(Handle hwnd, Handle hdc) override;
    Handle CreateDisplayDC() override;
    Handle CreateCompatibleDC(Handle hdc) override;
    Handle CreateCompatibleBitmap(Handle hdc, int w, int h) override;
    Handle SelectObject(Handle hdc, Handle obj) override;
    bool DeleteObject(Handle obj) override;
    bool DeleteDC(Handle hdc) override;
    Handle SelectPalette(Handle hdc, Handle palette, bool background) override;
    unsigned RealizePalette(Handle hdc) override;
    bool GetBitmapSize(Handle bitmap, Size& out) override;
    bool BitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) override;
    bool StretchBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop) override;
    bool SetPixelV(Handle hdc, int x, int y, Color c) override;
    Color GetPixel(Handle hdc, int x, int y) override;
    bool ReadPixels(Handle hdc, const Rect& r, std::vector<Color>& out) override;
    bool WritePixels(Handle hdc, const Rect& r, const std::vector<Color>& pixels) override;
    bool ScrollDC(Handle hdc, int dx, int dy, const Rect& scroll, const Rect& clip) override;
    bool FillSolidRect(Handle hdc, const Rect& r, Color c) override;
    bool DrawLine(Handle hdc, int x1, int y1, int x2, int y2, Color c) override;

    // fonts and text (text.cpp)
    Handle CreateFont(const FontDesc& desc) override;
    std::u16string GetTextFace(Handle hdc) override;
    Color SetTextColor(Handle hdc, Color c) override;
    int SetBkModeTransparent(Handle hdc) override;
    bool GetTextExtentPoint32A(Handle hdc, std::string_view text, Size& out) override;
    bool GetTextExtentPoint32W(Handle hdc, std::u16string_view text, Size& out) override;
    int DrawTextA(Handle hdc, std::string_view text, Rect& r, std::uint32_t format) override;
    int DrawTextW(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format) override;
    bool TextOutA(Handle hdc, int x, int y, std::string_view text) override;

    // image lists and bitmap resources (images.cpp)
    Handle ImageListCreate(int w, int h, int initial) override;
    int ImageListAdd(Handle iml, Handle bitmap, Color maskColor) override;
    bool ImageListDraw(Handle iml, int index, Handle hdc, int x, int y, std::uint32_t style) override;
    bool ImageListGetImageRect(Handle iml, int index, Rect& out) override;
    int ImageListGetImageCount(Handle iml) override;
    bool ImageListDestroy(Handle iml) override;
    Handle LoadBitmapResource(const std::u16string& name) override;
};

// WM_GETOBJECT for a window with an accessible source: the LresultFromObject value, or 0 to let
// default processing answer (accessible.cpp). forget() drops the window's registration.
LRESULT answerGetObject(HWND hwnd, WPARAM w, LPARAM l);
void forgetAccessibleSource(HWND hwnd);

// Observers of windows whose procedure is still the backend's own (window.cpp asks
// ownsWindowProcedure) are called from that procedure, after it (messages.cpp): a comctl32
// subclass would cost a window-property lookup per message, which under Wine is a server call.
bool ownsWindowProcedure(HWND hwnd);
void observeOwnWindow(HWND hwnd, UINT m, WPARAM w, LPARAM l);

// Font height for a point size at the screen's LOGPIXELSY (text.cpp; exposed for tests).
int fontHeightForPoints(double points, int logPixelsY);

class Win32Driver : public InputDriver {
public:
    explicit Win32Driver(Platform& p) : p_(p) {}
    void MoveMouse(int x, int y) override;
    void PressButton(int vkButton) override;
    void ReleaseButton(int vkButton) override;
    void TurnWheel(int delta) override;
    void KeyDown(int vkey) override;
    void KeyUp(int vkey) override;
    void Advance(std::uint32_t ms) override;
    bool WaitFor(const std::function<bool()>& done, std::uint32_t boundMs) override;

private:
    void settle();
    Platform& p_;
};

}  // namespace vm::win32
