// The offscreen desktop: a deterministic, in-memory implementation of the Platform interface.
//
// What it models, Win32-faithfully where the control depends on it:
//  - top-level and child windows with rectangles, a z-order with a topmost band, visibility,
//    owner/parent, enable state, activation (WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP) and focus
//    (WM_KILLFOCUS, WM_SETFOCUS), WM_MOUSEACTIVATE on clicks;
//  - a message queue with Win32 priorities: sent messages at once, then posted messages, then input,
//    then WM_PAINT, then WM_TIMER; timers on a virtual clock;
//  - the thread keyboard hook chain, cursor, capture and async key state;
//  - 32-bit surfaces per window composited over a desktop background, memory DCs and bitmaps,
//    fixed text metrics (see text_metrics.h), image lists and bitmap resources.
// Nothing here waits on the real clock: time moves only through advanceTime / PumpUntil.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/offscreen/offscreen_state.h"
#include "platform/platform.h"

namespace vm {

// One top-level window as the test API lists it.
struct OffscreenWindowInfo {
    Handle handle = 0;
    Handle owner = 0;
    Rect rect;
    bool visible = false, topmost = false, enabled = true;
    std::u16string title;
};

class OffscreenPlatform : public Platform {
public:
    // Deterministic constants of a fresh desktop.
    static constexpr std::uint32_t kStartTick = 100000;        // GetTickCount at virtual time 0
    static constexpr std::uint32_t kThreadId = 1000;           // GetCurrentThreadId
    static constexpr int kFrameBorder = 4, kCaptionHeight = 20;  // non-client frame of captioned windows
    static constexpr std::uint32_t kUserTimerMinimum = 10;     // shorter timer intervals are raised to this
    static constexpr std::int32_t kNoThemeResult = static_cast<std::int32_t>(0x80070490);  // E_PROP_ID_UNSUPPORTED

    OffscreenPlatform();
    ~OffscreenPlatform() override;
    const char* name() const override { return "offscreen"; }

    // ---- windows ----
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

    // ---- messages ----
    std::intptr_t SendMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
    bool PostMessage(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
    void ProcessPendingMessages() override;
    bool PumpUntil(const std::function<bool()>& done, int boundMs) override;

    bool AddMessageObserver(Handle hwnd, std::uintptr_t id, MessageObserver observer) override;
    bool RemoveMessageObserver(Handle hwnd, std::uintptr_t id) override;
    bool SetProp(Handle hwnd, const std::u16string& name, std::intptr_t value) override;
    std::intptr_t GetProp(Handle hwnd, const std::u16string& name) override;
    std::intptr_t RemoveProp(Handle hwnd, const std::u16string& name) override;

    // ---- cursor and keys ----
    bool GetCursorPos(Point& out) override;
    bool SetCursorPos(int x, int y) override;
    std::int16_t GetAsyncKeyState(int vkey) override;

    // ---- timers ----
    std::uintptr_t SetTimer(Handle hwnd, std::uintptr_t id, std::uint32_t ms) override;
    bool KillTimer(Handle hwnd, std::uintptr_t id) override;
    std::uint32_t GetTickCount() override;

    // ---- hook ----
    Handle SetWindowsHookEx(int idHook, HookProc proc, std::uint32_t threadId) override;
    bool UnhookWindowsHookEx(Handle hook) override;
    std::intptr_t CallNextHookEx(Handle hook, int code, std::uintptr_t w, std::intptr_t l) override;
    std::uint32_t GetCurrentThreadId() override { return kThreadId; }

    // ---- keyboard layouts ----
    bool GetDefaultInputLang(std::uintptr_t& layout) override;
    std::vector<std::uintptr_t> GetKeyboardLayoutList() override;
    std::int16_t VkKeyScanExA(char ch, std::uintptr_t layout) override;

    // ---- system information ----
    VersionInfo GetVersionEx() override { return version_; }
    Handle OpenThemeData(Handle hwnd, const std::u16string& classList) override;
    std::int32_t GetCurrentThemeName(char16_t* file, int fileCap, char16_t* color, int colorCap) override;
    std::int32_t CloseThemeData(Handle theme) override;
    int ScreenWidth() override { return screenW_; }
    int ScreenHeight() override { return screenH_; }
    double TwipsPerPixelX() override { return twipsX_; }
    double TwipsPerPixelY() override { return twipsY_; }
    Color GetSysColor(int index) override;
    bool IsHighContrast() override { return highContrast_; }
    std::u16string ModuleBaseName() override { return u"qorVelmora30"; }

    // ---- monitors and accessibility (monitors.cpp) ----
    Handle MonitorFromPoint(Point screen, std::uint32_t flags) override;
    Handle MonitorFromWindow(Handle hwnd, std::uint32_t flags) override;
    bool GetMonitorInfo(Handle monitor, MonitorInfo& out) override;
    std::vector<Handle> EnumDisplayMonitors() override;
    void SetAccessibleSource(Handle hwnd, std::shared_ptr<AccessibleSource> source) override;
    void NotifyWinEvent(std::uint32_t event, Handle hwnd, std::int32_t idObject, std::int32_t idChild) override;

    // ---- device contexts and GDI ----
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

    // ---- fonts and text ----
    Handle CreateFont(const FontDesc& desc) override;
    std::u16string GetTextFace(Handle hdc) override;
    Color SetTextColor(Handle hdc, Color c) override;
    Color GetTextColor(Handle hdc) override;
    int SetBkModeTransparent(Handle hdc) override;
    bool GetTextExtentPoint32A(Handle hdc, std::string_view text, Size& out) override;
    bool GetTextExtentPoint32W(Handle hdc, std::u16string_view text, Size& out) override;
    int DrawTextA(Handle hdc, std::string_view text, Rect& r, std::uint32_t format) override;
    int DrawTextW(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format) override;
    bool TextOutA(Handle hdc, int x, int y, std::string_view text) override;
    bool GetTextMetricsW(Handle hdc, FontMetrics& out) override;
    bool GetTextExtentExPointW(Handle hdc, std::u16string_view text, std::vector<int>& extents, Size& out) override;
    bool ExtTextOutW(Handle hdc, int x, int y, const Rect& clip, std::u16string_view text) override;

    // ---- image lists ----
    Handle ImageListCreate(int w, int h, int initial) override;
    int ImageListAdd(Handle iml, Handle bitmap, Color maskColor) override;
    bool ImageListDraw(Handle iml, int index, Handle hdc, int x, int y, std::uint32_t style) override;
    bool ImageListGetImageRect(Handle iml, int index, Rect& out) override;
    int ImageListGetImageCount(Handle iml) override;
    bool ImageListDestroy(Handle iml) override;

    Handle LoadBitmapResource(const std::u16string& name) override;

    // ======== offscreen-only test API ========
    // Configuration.
    void setScreenSize(int w, int h);  // one monitor of that size (any others are taken away)
    // Several monitors: the first is the primary one and is moved to start at 0, 0 (its size is
    // the screen size); the others keep their places, left of or above it included. Monitors must
    // not overlap. Each one's work area is the whole monitor unless given.
    void setMonitors(const std::vector<Rect>& monitors, const std::vector<Rect>& workAreas = {});
    Rect virtualScreen() const { return virtual_; }  // the bounding box of every monitor
    // Gives monitor i (in setMonitors' order) a DPI of its own, as a per-monitor-aware system
    // does; 0 (the default) leaves it at the system's.
    void setMonitorDpi(std::size_t i, int dpi);
    void setTwipsPerPixel(double x, double y) { twipsX_ = x; twipsY_ = y; }
    void setDesktopColor(Color c);
    void setDesktopPattern(std::function<Color(int x, int y)> pattern);  // default: defaultDesktopPixel
    static Color defaultDesktopPixel(int x, int y);
    void setThemeNames(const std::u16string& themeFile, const std::u16string& colorScheme);
    void setNoVisualStyle();
    void setVersion(const VersionInfo& v) { version_ = v; }
    void setDefaultInputLang(std::uintptr_t layout) { defaultLayout_ = layout; }
    void setKeyboardLayouts(const std::vector<std::uintptr_t>& layouts) { layouts_ = layouts; }
    // VkKeyScanExA answers for an extra layout (character -> shift state << 8 | virtual key).
    void addKeyboardLayout(std::uintptr_t layout, const std::map<char, std::int16_t>& table);
    void setSysColor(int index, Color c) { sysColors_[index] = c; }
    // A desktop without the face (as a Wine prefix without marlett.ttf): a font asked for it gets
    // the default face, as for any face the desktop does not have, and GetTextFace names that one.
    void removeFace(const std::u16string& face);
    void setHighContrast(bool on) { highContrast_ = on; }
    // Bitmaps LoadBitmapResource finds before the embedded ones; pixels 0x00RRGGBB, top row first.
    void addBitmapResource(const std::u16string& name, int w, int h, const std::vector<std::uint32_t>& pixels);

    // Time: advance the virtual clock by ms, firing timers exactly on their due times.
    void advanceTime(std::uint32_t ms);
    std::uint64_t now() const { return now_; }

    // Input, as the hardware would produce it (the driver calls these, then dispatches).
    void injectMouseMove(int x, int y);
    void injectButton(int vkButton, bool down);
    void injectWheel(int delta);  // WM_MOUSEWHEEL to the focus window (the active one without focus)
    void injectKey(int vkey, bool down);

    // Reading the desktop.
    Color screenPixel(int x, int y);                       // composited; CLR_INVALID outside
    Color windowPixel(Handle hwnd, int x, int y);          // client coordinates; CLR_INVALID outside
    std::vector<Color> screenImage();                      // the primary monitor, top row first
    std::vector<OffscreenWindowInfo> listWindows();        // top-level windows, topmost first
    std::size_t liveTimerCount() const { return timers_.size(); }  // timers set and not killed
    std::size_t liveHookCount() const;                              // hooks set and not removed
    std::vector<Handle> childWindows(Handle hwnd);         // children, top of their z-order first
    // The primary monitor only, as screenImage is.
    bool savePng(const std::string& path);                 // false when built without libpng
    static bool pngSupported();

    // Accessibility, as a client in this process would see it: the object registered for the
    // window (what WM_GETOBJECT would hand out; empty when none), and every event raised, in
    // order. A listener runs inside NotifyWinEvent, as an in-context hook does, so it sees the
    // state at the moment the event was raised.
    struct WinEvent {
        std::uint32_t event = 0;
        Handle hwnd = 0;
        std::int32_t idObject = 0, idChild = 0;
        bool operator==(const WinEvent&) const = default;
    };
    std::shared_ptr<AccessibleSource> accessibleSource(Handle hwnd) const;
    const std::vector<WinEvent>& winEvents() const { return winEvents_; }
    void clearWinEvents() { winEvents_.clear(); }
    void setWinEventListener(std::function<void(const WinEvent&)> listener) { winEventListener_ = std::move(listener); }

private:
    using WindowPtr = std::shared_ptr<offscreen::WindowObj>;

    // windows.cpp
    offscreen::WindowObj* win(Handle h) const;
    bool isTopLevel(const offscreen::WindowObj& w) const { return w.kind == WindowDesc::Kind::Popup; }
    Rect clientRectScreen(const offscreen::WindowObj& w) const;
    Rect windowRectScreen(const offscreen::WindowObj& w) const;
    bool effectivelyVisible(const offscreen::WindowObj& w) const;
    bool isDescendantOrSelf(Handle h, Handle ancestor) const;
    void raise(Handle h);
    void placeInZOrder(Handle h, Handle insertAfter);
    void setVisible(offscreen::WindowObj& w, bool visible, bool activate);
    void destroyTree(Handle h);
    void activate(Handle h, int how);  // how: WA_ACTIVE or WA_CLICKACTIVE
    void deactivateTo0();
    void activateOtherWindow(Handle leaving);
    bool canActivate(const offscreen::WindowObj& w) const;
    void setFocusRaw(Handle h);
    Handle hitTest(Point screen, bool forInput) const;
    Handle hitTestChildren(Handle parent, Point screen) const;
    void resizeSurface(offscreen::WindowObj& w);

    // messages.cpp
    void dispatchPosted(const offscreen::QueuedMessage& m);
    bool processOne();
    bool deliverPaint();
    void sendPaint(Handle h);  // WM_PAINT for what is pending, which GetUpdateRect reports meanwhile
    bool deliverTimer();
    void purgeWindowMessages(Handle h);

    // input.cpp
    struct InputEvent {
        enum Kind { Move, Button, Key, Wheel } kind;
        int x = 0, y = 0, vk = 0;
        bool down = false;
    };
    void processInput(const InputEvent& e);
    void deliverMouse(const InputEvent& e);
    void deliverKey(const InputEvent& e);
    void deliverWheel(const InputEvent& e);
    std::intptr_t runHooks(std::size_t from, int code, std::uintptr_t w, std::intptr_t l);
    std::uintptr_t mouseKeyFlags() const;
    bool keyDown(int vk) const { return keys_.count(vk) != 0; }

    // timers.cpp
    void signalDueTimers();

    // gdi.cpp / compositor.cpp
    offscreen::DcObj* dc(Handle h) const;
    offscreen::GdiObj* obj(Handle h) const;
    Handle newHandle() { return nextHandle_ += 4; }
    // Pixel access through a DC in its own coordinates; what a window, memory or screen DC sees.
    Color readPixel(const offscreen::DcObj& d, int x, int y);
    void writePixel(const offscreen::DcObj& d, int x, int y, Color c);
    bool dcBounds(const offscreen::DcObj& d, int& w, int& h);
    // The surface a memory or window DC draws on; null for the screen's.
    offscreen::Surface* surfaceOf(const offscreen::DcObj& d);
    bool dcMonochrome(const offscreen::DcObj& d);
    void releaseSelected(Handle bitmapOrFont);
    void maybeFinishDelete(Handle objHandle);
    Color composedPixel(int x, int y) const;
    bool composedPixelIn(Handle h, int x, int y, Color& out) const;  // screen coords
    void screenWrite(int x, int y, Color c);
    bool screenWriteIn(Handle h, int x, int y, Color c);
    void rebuildDesktop();
    bool onMonitor(int x, int y) const;  // on some monitor (the virtual screen may have holes)
    Point nearestOnMonitor(Point p) const;

    // text.cpp
    const FontDesc& dcFont(const offscreen::DcObj& d) const;
    int drawTextImpl(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format);
    void drawGlyphs(offscreen::DcObj& d, const FontDesc& f, int x, int y, std::u16string_view text, int underlineIndex,
                    const Rect* clip);

    // ---- state ----
    std::map<Handle, WindowPtr> windows_;
    std::vector<Handle> zorder_;  // top-level windows, front = top; topmost windows first
    std::map<Handle, std::vector<Handle>> children_;  // per parent, front = top
    Handle active_ = 0, focus_ = 0, capture_ = 0;
    bool appActive_ = false;

    std::deque<offscreen::QueuedMessage> posted_;
    std::deque<InputEvent> input_;
    int dispatchDepth_ = 0;
    int hookDepth_ = 0;

    std::uint64_t now_ = 0;
    std::vector<offscreen::TimerObj> timers_;
    std::set<std::pair<Handle, std::uintptr_t>> timerSignalled_;
    std::uint64_t timerSerial_ = 0;
    std::uintptr_t nextTimerId_ = 0x7F00;

    std::vector<std::shared_ptr<offscreen::HookObj>> hooks_;  // front = newest
    std::set<int> keys_;  // virtual keys held down
    Point cursor_{};

    std::map<Handle, std::unique_ptr<offscreen::DcObj>> dcs_;
    std::map<Handle, std::unique_ptr<offscreen::GdiObj>> objs_;
    std::set<Handle> pendingDelete_;
    Handle stockBitmap_ = 0, stockFont_ = 0, stockPalette_ = 0;
    std::map<Handle, std::unique_ptr<offscreen::ImageListObj>> imageLists_;
    Handle nextHandle_ = 0x10000;

    int screenW_ = 1024, screenH_ = 768;  // the primary monitor
    struct Monitor {
        Handle handle = 0;
        Rect rect, work;
        int dpi = 0;
    };
    std::vector<Monitor> monitors_;  // front = primary
    Rect virtual_;                   // the desktop surface covers this, from its top-left corner
    std::map<Handle, std::shared_ptr<AccessibleSource>> accessibles_;
    std::vector<WinEvent> winEvents_;
    std::function<void(const WinEvent&)> winEventListener_;
    double twipsX_ = 15, twipsY_ = 15;
    offscreen::Surface desktop_;
    std::function<Color(int, int)> desktopPattern_;
    bool themed_ = false;
    std::u16string themeFile_, themeColor_;
    std::set<Handle> themes_;
    std::set<std::u16string> removedFaces_;  // lower case
    VersionInfo version_{6, 1, 7601, 2};
    std::uintptr_t defaultLayout_ = 0x04090409;
    std::vector<std::uintptr_t> layouts_{0x04090409};
    std::map<std::uintptr_t, std::map<char, std::int16_t>> extraLayouts_;
    std::map<int, Color> sysColors_;
    bool highContrast_ = false;
    struct ResourceBitmap {
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::map<std::u16string, ResourceBitmap> resources_;
};

}  // namespace vm
