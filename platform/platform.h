// The one interface through which the control reaches the operating system.
// Two backends implement it: win32 (the real calls) and offscreen (an in-memory desktop for tests).
// Every operation mirrors the Win32 call of the same name: same argument order, same failure
// behaviour (a dead or zero handle fails quietly, GetWindowRect leaves the rectangle at 0,
// GetPixel on a pixel outside the surface returns CLR_INVALID).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace vm {

// A window procedure: (hwnd, message, wParam, lParam) -> result.
using WindowProc = std::function<std::intptr_t(Handle, std::uint32_t, std::uintptr_t, std::intptr_t)>;

// An observer of a window's messages (the subclassing mechanism). It runs for every message the
// window receives, after the window's own procedure has processed it. It cannot change the result.
using MessageObserver = std::function<void(Handle, std::uint32_t, std::uintptr_t, std::intptr_t)>;

// The thread keyboard hook procedure: (code, wParam = virtual key, lParam = key flags) -> result.
using HookProc = std::function<std::intptr_t(int, std::uintptr_t, std::intptr_t)>;

struct WindowDesc {
    enum class Kind { Popup, Child };
    Kind kind = Kind::Popup;   // Popup: borderless top-level (WS_POPUP); Child: WS_CHILD of parent
    Handle parent = 0;         // owner for popups, parent for children
    bool toolWindow = true;    // not shown in the taskbar (WS_EX_TOOLWINDOW)
    bool topmost = false;      // WS_EX_TOPMOST at creation
    bool visible = false;      // WS_VISIBLE at creation
    bool captioned = false;    // a normal overlapped host window with a caption (demo and test hosts)
    Rect rect;                 // screen rectangle for popups, parent-client rectangle for children
    std::u16string title;
    WindowProc proc;           // may be empty: default processing only
};

struct VersionInfo {
    std::uint32_t major = 0, minor = 0, build = 0, platformId = 0;  // GetVersionExA
};

struct FontDesc {
    std::u16string name = u"MS Sans Serif";
    double sizePoints = 8.25;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    int charset = DEFAULT_CHARSET;  // SYMBOL_CHARSET for "Marlett"
};

// One display monitor in virtual-screen pixels (GetMonitorInfo): the primary one has its top-left
// corner at 0, 0; others may lie left of or above it, at negative coordinates.
struct MonitorInfo {
    Rect monitor;  // the whole monitor
    Rect work;     // without the taskbar and docked bars
    bool primary = false;
    int dpi = 0;   // its own DPI where the platform keeps one per monitor; 0: the system's applies
};

// What a screen reader is told about one object: the window's content (child 0) or one of its
// children (1 .. childCount()).
struct AccessibleInfo {
    std::uint32_t role = 0;   // acc::ROLE_SYSTEM_*
    std::uint32_t state = 0;  // acc::STATE_SYSTEM_* flags
    std::u16string name, description, keyboardShortcut, defaultAction;
    Rect location;  // screen pixels
};

// The accessibility face of a window's content, answered by the control's portable code. The
// backend wraps it in the system's accessibility object and holds it only weakly beyond the
// window's registration: once the content is gone, every call answers "gone" (false, -1) and the
// backend fails the client's call cleanly.
class AccessibleSource {
public:
    virtual ~AccessibleSource() = default;
    virtual std::int32_t childCount() = 0;                           // -1: gone
    virtual bool describe(std::int32_t child, AccessibleInfo& out) = 0;  // false: no such child, or gone
    virtual std::int32_t childAt(Point screen) = 0;  // a child, 0 for the content itself, -1 outside or gone
    virtual std::int32_t focusedChild() = 0;         // 0 when no child has the focus, -1 gone
    virtual bool doDefaultAction(std::int32_t child) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* name() const = 0;  // "win32" or "offscreen"

    // ---- windows ----
    virtual Handle CreateWindowV(const WindowDesc& desc) = 0;
    virtual bool DestroyWindow(Handle hwnd) = 0;
    virtual bool IsWindow(Handle hwnd) = 0;
    virtual bool IsWindowVisible(Handle hwnd) = 0;
    virtual bool GetWindowRect(Handle hwnd, Rect& out) = 0;  // screen coordinates; 0 on failure
    virtual bool GetClientRect(Handle hwnd, Rect& out) = 0;
    virtual bool SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                              std::uint32_t flags) = 0;
    virtual bool MoveWindow(Handle hwnd, int x, int y, int cx, int cy) = 0;
    virtual bool ShowWindow(Handle hwnd, int cmd) = 0;
    virtual Handle GetParent(Handle hwnd) = 0;
    virtual Handle GetAncestorRoot(Handle hwnd) = 0;  // GetAncestor(GA_ROOT)
    virtual Handle GetActiveWindow() = 0;
    virtual Handle SetActiveWindow(Handle hwnd) = 0;
    virtual bool SetForegroundWindow(Handle hwnd) = 0;
    virtual Handle GetFocus() = 0;
    virtual Handle SetFocus(Handle hwnd) = 0;
    virtual bool EnableWindow(Handle hwnd, bool enable) = 0;  // returns "was disabled" like Win32
    virtual bool IsWindowEnabled(Handle hwnd) = 0;
    virtual Handle WindowFromPoint(Point screen) = 0;
    virtual Handle SetCapture(Handle hwnd) = 0;
    virtual bool ReleaseCapture() = 0;
    virtual Handle GetCapture() = 0;
    virtual bool InvalidateRect(Handle hwnd) = 0;  // whole client area
    // Part of the client area (client pixels, right and bottom excluded), added to what is already
    // pending; an empty rectangle adds nothing.
    virtual bool InvalidateRect(Handle hwnd, const Rect& r) = 0;
    // The bounding rectangle of the window's pending update region, client pixels: empty and false
    // when nothing is pending. Inside WM_PAINT it is the area that paint is for.
    virtual bool GetUpdateRect(Handle hwnd, Rect& out) = 0;
    virtual bool UpdateWindow(Handle hwnd) = 0;    // deliver a pending WM_PAINT now
    // Moves the window's shown pixels of scroll that lie inside clip (client pixels, right and
    // bottom excluded) by dx, dy (ScrollWindowEx with SW_INVALIDATE): only pixels inside clip
    // change; the part of scroll and clip the move uncovers is added to the update region, and so
    // is the update region pending before, moved by dx, dy and cut to clip (whether it also stays
    // where it was is the system's affair). False for a dead window.
    virtual bool ScrollWindowEx(Handle hwnd, int dx, int dy, const Rect& scroll, const Rect& clip) = 0;
    virtual bool ClientToScreen(Handle hwnd, Point& p) = 0;
    virtual bool ScreenToClient(Handle hwnd, Point& p) = 0;

    // ---- messages ----
    virtual std::intptr_t SendMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) = 0;
    virtual bool PostMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) = 0;
    // Dispatch every message already pending on this thread, then return (DoEvents).
    virtual void ProcessPendingMessages() = 0;
    // Dispatch messages until done() is true or the bound (milliseconds) runs out; true when done().
    // The offscreen backend advances its virtual clock instead of waiting.
    virtual bool PumpUntil(const std::function<bool()>& done, int boundMs) = 0;

    // ---- subclassing: message observers and window properties ----
    virtual bool AddMessageObserver(Handle hwnd, std::uintptr_t id, MessageObserver observer) = 0;
    virtual bool RemoveMessageObserver(Handle hwnd, std::uintptr_t id) = 0;
    virtual bool SetProp(Handle hwnd, const std::u16string& name, std::intptr_t value) = 0;
    virtual std::intptr_t GetProp(Handle hwnd, const std::u16string& name) = 0;  // 0 when absent
    virtual std::intptr_t RemoveProp(Handle hwnd, const std::u16string& name) = 0;

    // ---- cursor and keys ----
    virtual bool GetCursorPos(Point& out) = 0;
    virtual bool SetCursorPos(int x, int y) = 0;
    virtual std::int16_t GetAsyncKeyState(int vkey) = 0;

    // ---- timers (WM_TIMER to the window; die with the window) ----
    virtual std::uintptr_t SetTimer(Handle hwnd, std::uintptr_t id, std::uint32_t ms) = 0;
    virtual bool KillTimer(Handle hwnd, std::uintptr_t id) = 0;
    virtual std::uint32_t GetTickCount() = 0;

    // ---- thread keyboard hook ----
    virtual Handle SetWindowsHookEx(int idHook, HookProc proc, std::uint32_t threadId) = 0;
    virtual bool UnhookWindowsHookEx(Handle hook) = 0;
    virtual std::intptr_t CallNextHookEx(Handle hook, int code, std::uintptr_t w, std::intptr_t l) = 0;
    virtual std::uint32_t GetCurrentThreadId() = 0;

    // ---- keyboard layouts ----
    virtual bool GetDefaultInputLang(std::uintptr_t& layout) = 0;  // SystemParametersInfoA(89)
    virtual std::vector<std::uintptr_t> GetKeyboardLayoutList() = 0;
    virtual std::int16_t VkKeyScanExA(char ch, std::uintptr_t layout) = 0;

    // ---- system information ----
    virtual VersionInfo GetVersionEx() = 0;
    // Theme-name query: OpenThemeData(hwnd, classList), GetCurrentThemeName, CloseThemeData.
    virtual Handle OpenThemeData(Handle hwnd, const std::u16string& classList) = 0;
    // Fills the two buffers (capacity characters each, NUL-terminated like the real call); 0 = S_OK.
    virtual std::int32_t GetCurrentThemeName(char16_t* file, int fileCap, char16_t* color, int colorCap) = 0;
    virtual std::int32_t CloseThemeData(Handle theme) = 0;
    virtual int ScreenWidth() = 0;   // pixels
    virtual int ScreenHeight() = 0;  // pixels
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
    virtual Color GetSysColor(int index) = 0;
    // The user's high-contrast setting is on (SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON).
    virtual bool IsHighContrast() = 0;
    virtual std::u16string ModuleBaseName() = 0;  // the component's file name without extension

    // ---- monitors (virtual-screen pixels; flags are mon::MONITOR_DEFAULTTO*) ----
    virtual Handle MonitorFromPoint(Point screen, std::uint32_t flags) = 0;  // 0 on none with DEFAULTTONULL
    virtual Handle MonitorFromWindow(Handle hwnd, std::uint32_t flags) = 0;  // the one it overlaps most
    virtual bool GetMonitorInfo(Handle monitor, MonitorInfo& out) = 0;       // false for a dead handle
    virtual std::vector<Handle> EnumDisplayMonitors() = 0;                   // the primary need not be first

    // ---- accessibility ----
    // The object WM_GETOBJECT answers for the window's client area (OBJID_CLIENT); an empty source
    // takes the registration away. It also ends with the window.
    virtual void SetAccessibleSource(Handle hwnd, std::shared_ptr<AccessibleSource> source) = 0;
    // Tells accessibility clients that something changed (acc::EVENT_*); call it once the change is
    // in place, since listeners query the object from inside their callback.
    virtual void NotifyWinEvent(std::uint32_t event, Handle hwnd, std::int32_t idObject, std::int32_t idChild) = 0;

    // ---- device contexts and GDI ----
    virtual Handle GetDC(Handle hwnd) = 0;  // 0 = the screen
    virtual int ReleaseDC(Handle hwnd, Handle hdc) = 0;
    virtual Handle CreateDisplayDC() = 0;  // CreateDCA("DISPLAY", ...)
    virtual Handle CreateCompatibleDC(Handle hdc) = 0;
    virtual Handle CreateCompatibleBitmap(Handle hdc, int w, int h) = 0;
    virtual Handle SelectObject(Handle hdc, Handle obj) = 0;  // returns the previous object of that kind
    virtual bool DeleteObject(Handle obj) = 0;
    virtual bool DeleteDC(Handle hdc) = 0;
    virtual Handle SelectPalette(Handle hdc, Handle palette, bool background) = 0;
    virtual unsigned RealizePalette(Handle hdc) = 0;
    virtual bool GetBitmapSize(Handle bitmap, Size& out) = 0;
    virtual bool BitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) = 0;
    virtual bool StretchBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, int sw, int sh,
                            std::uint32_t rop) = 0;
    virtual bool SetPixelV(Handle hdc, int x, int y, Color c) = 0;
    virtual Color GetPixel(Handle hdc, int x, int y) = 0;
    // A block of pixels in one call: out gets r.width() * r.height() colours row by row from the
    // top left, each what GetPixel would answer (CLR_INVALID outside the DC's surface). False, with
    // out empty, for a dead DC.
    virtual bool ReadPixels(Handle hdc, const Rect& r, std::vector<Color>& out) = 0;
    // Writes r.width() * r.height() colours row by row, as SetPixelV would one by one: parts outside
    // the surface are clipped away. False for a dead DC or too few colours.
    virtual bool WritePixels(Handle hdc, const Rect& r, const std::vector<Color>& pixels) = 0;
    // Moves the DC's pixels of scroll that lie inside clip by dx, dy (ScrollDC): only pixels inside
    // clip change, and the part the move uncovers keeps what it held. False for a dead DC.
    virtual bool ScrollDC(Handle hdc, int dx, int dy, const Rect& scroll, const Rect& clip) = 0;
    // Fills the rectangle (right and bottom excluded, as FillRect does).
    virtual bool FillSolidRect(Handle hdc, const Rect& r, Color c) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2), the end point excluded (MoveToEx + LineTo with a solid pen).
    virtual bool DrawLine(Handle hdc, int x1, int y1, int x2, int y2, Color c) = 0;

    // ---- fonts and text ----
    virtual Handle CreateFont(const FontDesc& desc) = 0;
    virtual std::u16string GetTextFace(Handle hdc) = 0;
    virtual Color SetTextColor(Handle hdc, Color c) = 0;
    virtual Color GetTextColor(Handle hdc) = 0;  // CLR_INVALID for a dead DC
    virtual int SetBkModeTransparent(Handle hdc) = 0;
    virtual bool GetTextExtentPoint32A(Handle hdc, std::string_view text, Size& out) = 0;
    virtual bool GetTextExtentPoint32W(Handle hdc, std::u16string_view text, Size& out) = 0;
    virtual int DrawTextA(Handle hdc, std::string_view text, Rect& r, std::uint32_t format) = 0;
    virtual int DrawTextW(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format) = 0;
    virtual bool TextOutA(Handle hdc, int x, int y, std::string_view text) = 0;
    virtual bool GetTextMetricsW(Handle hdc, FontMetrics& out) = 0;
    // extents[i] is the width of text[0] .. text[i] (every partial extent of GetTextExtentExPoint),
    // out the extent of the whole text, as GetTextExtentPoint32W answers it.
    virtual bool GetTextExtentExPointW(Handle hdc, std::u16string_view text, std::vector<int>& extents, Size& out) = 0;
    // The text with its cell's top left at x, y in the DC's text colour and background mode,
    // clipped to clip (ETO_CLIPPED), as DrawText draws one line.
    virtual bool ExtTextOutW(Handle hdc, int x, int y, const Rect& clip, std::u16string_view text) = 0;

    // ---- image lists ----
    virtual Handle ImageListCreate(int w, int h, int initial) = 0;  // 32-bit colour with mask
    virtual int ImageListAdd(Handle iml, Handle bitmap, Color maskColor) = 0;  // ImageList_AddMasked
    virtual bool ImageListDraw(Handle iml, int index, Handle hdc, int x, int y, std::uint32_t style) = 0;
    virtual bool ImageListGetImageRect(Handle iml, int index, Rect& out) = 0;
    virtual int ImageListGetImageCount(Handle iml) = 0;
    virtual bool ImageListDestroy(Handle iml) = 0;

    // ---- bitmap resources of the component ----
    // Loads the bitmap resource (by name, or by number when name is "#30000"); 0 when missing.
    virtual Handle LoadBitmapResource(const std::u16string& name) = 0;
};

// The platform of the calling thread. Tests install a fresh offscreen desktop per test;
// Windows builds install the win32 backend at start-up.
Platform& platform();
void setPlatform(Platform* p);  // not owned
bool hasPlatform();

}  // namespace vm
