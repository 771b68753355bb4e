// Windows: the one window class, the per-window procedure table, and the window calls.
#include <exception>

#include "platform/win32/win32_platform.h"

namespace vm::win32 {

namespace {

// Links each live window of one thread to its procedure. An entry appears when the window's first
// message claims pending and goes after WM_NCDESTROY. Ownership is shared so that windowProc can
// hold a procedure through a call that removes its entry.
struct ProcTable {
    std::unordered_map<HWND, std::shared_ptr<WindowProc>> procs;
    // The procedure of the window being created: bound at its first message, which arrives
    // (WM_GETMINMAXINFO, WM_NCCREATE) before CreateWindowExW returns the handle.
    std::shared_ptr<WindowProc> pending;
};

// The system runs a window's procedure on the thread that created the window, so a table for each
// thread needs no lock.
ProcTable& table() {
    thread_local ProcTable t;
    return t;
}

// Default processing always runs for these and supplies the result: they carry the window's text
// and frame, which no procedure written against the interface can produce.
bool defaultOwned(UINT m) {
    switch (m) {
    case WM_NCCREATE: case WM_NCCALCSIZE: case WM_NCDESTROY:
    case WM_SETTEXT: case WM_GETTEXT: case WM_GETTEXTLENGTH:
        return true;
    default:
        return false;
    }
}

// Returns the procedure's own result, where 0 means "not handled" to windowProc.
LRESULT callUser(const std::shared_ptr<WindowProc>& proc, HWND h, UINT m, WPARAM w, LPARAM l) {
    // No exception may cross the system's frames; a failing procedure counts as unhandled.
    try {
        return static_cast<LRESULT>((*proc)(handleOf(h), m, w, l));
    } catch (...) {
        return 0;
    }
}

LRESULT dispatch(const std::shared_ptr<WindowProc>& proc, HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETOBJECT) {
        if (LRESULT a = answerGetObject(h, w, l)) return a;
    }
    LRESULT r = 0;
    if (!proc || !*proc) {
        r = DefWindowProcW(h, m, w, l);
    } else if (m == WM_PAINT) {
        callUser(proc, h, m, w, l);
        if (::IsWindow(h)) ValidateRect(h, nullptr);
    } else if (defaultOwned(m)) {
        callUser(proc, h, m, w, l);
        r = DefWindowProcW(h, m, w, l);
    } else {
        r = callUser(proc, h, m, w, l);
        if (r == 0) r = DefWindowProcW(h, m, w, l);
    }
    return r;
}

LRESULT CALLBACK windowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ProcTable& t = table();
    std::shared_ptr<WindowProc> proc;
    auto it = t.procs.find(h);
    if (it != t.procs.end()) {
        proc = it->second;
    } else if (t.pending) {
        proc = std::move(t.pending);
        t.procs[h] = proc;
    }

    const LRESULT r = dispatch(proc, h, m, w, l);
    observeOwnWindow(h, m, w, l);
    if (m == WM_NCDESTROY) {
        t.procs.erase(h);
        forgetAccessibleSource(h);
    }
    return r;
}

}  // namespace

bool ownsWindowProcedure(HWND h) {
    return table().procs.count(h) && GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(windowProc);
}

const wchar_t* windowClassName() {
    static const wchar_t* const name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // A DC of its own for every window: GetDC then costs no visible-region update, so a form can
        // put a moved highlight's bands straight on the screen for a few microseconds instead of a
        // paint message. Users restore what they select, as they must with any DC.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = thisModule();
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"Velmora30Window";
        RegisterClassExW(&wc);  // fails harmlessly when another backend instance registered it
        return L"Velmora30Window";
    }();
    return name;
}

// Turns the description into style bits, leaves the procedure in pending for windowProc to claim,
// and returns 0 if creation fails.
Handle Win32Platform::CreateWindowV(const WindowDesc& d) {
    DWORD style = 0, ex = 0;
    if (d.kind == WindowDesc::Kind::Child) {
        style = WS_CHILD | WS_CLIPSIBLINGS;
    } else if (d.captioned) {
        style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;  // a host: in the taskbar, toolWindow ignored
    } else {
        style = WS_POPUP | WS_CLIPCHILDREN;
        if (d.toolWindow) ex |= WS_EX_TOOLWINDOW;
    }
    // A child window lies within its parent's stacking order, so topmost is ignored for it.
    if (d.topmost && d.kind != WindowDesc::Kind::Child) ex |= WS_EX_TOPMOST;
    // Visible at creation is WS_VISIBLE, as with CreateWindowEx: a top-level window so created is
    // also activated. Menus are created hidden and shown with SWP_NOACTIVATE instead.
    if (d.visible) style |= WS_VISIBLE;

    ProcTable& t = table();
    t.pending = d.proc ? std::make_shared<WindowProc>(d.proc) : nullptr;
    std::u16string title = d.title;
    HWND h = CreateWindowExW(ex, windowClassName(), wide(title), style, d.rect.left, d.rect.top, d.rect.width(),
                             d.rect.height(), hwndOf(d.parent), nullptr, thisModule(), nullptr);
    // If creation fails before any message arrives, the procedure is still pending and the next
    // window of this thread would claim it.
    t.pending.reset();
    if (!h) return 0;
    return handleOf(h);
}

// In these wrappers the leading :: picks the system function; without it the member of the same
// name would be called. Testing h first makes a zero handle fail without a system call.
bool Win32Platform::DestroyWindow(Handle h) { return h && ::DestroyWindow(hwndOf(h)); }
bool Win32Platform::IsWindow(Handle h) { return h && ::IsWindow(hwndOf(h)); }
bool Win32Platform::IsWindowVisible(Handle h) { return h && ::IsWindowVisible(hwndOf(h)); }

// rc must stay a reference: callers fill it in the call that yields ok, within the same argument
// list, so a copy could be taken before it is filled.
static bool toRect(BOOL ok, const RECT& rc, Rect& out) {
    if (!ok) return false;
    out = Rect{rc.left, rc.top, rc.right, rc.bottom};
    return true;
}

bool Win32Platform::GetWindowRect(Handle h, Rect& out) {
    out = Rect{};
    RECT rc{};
    return h && toRect(::GetWindowRect(hwndOf(h), &rc), rc, out);
}

bool Win32Platform::GetClientRect(Handle h, Rect& out) {
    out = Rect{};
    RECT rc{};
    return h && toRect(::GetClientRect(hwndOf(h), &rc), rc, out);
}

bool Win32Platform::SetWindowPos(Handle h, Handle after, int x, int y, int cx, int cy, std::uint32_t flags) {
    return h && ::SetWindowPos(hwndOf(h), hwndOf(after), x, y, cx, cy, flags);
}

bool Win32Platform::MoveWindow(Handle h, int x, int y, int cx, int cy) {
    return h && ::MoveWindow(hwndOf(h), x, y, cx, cy, TRUE);
}

bool Win32Platform::ShowWindow(Handle h, int cmd) { return h && ::ShowWindow(hwndOf(h), cmd); }
Handle Win32Platform::GetParent(Handle h) { return h ? handleOf(::GetParent(hwndOf(h))) : 0; }
Handle Win32Platform::GetAncestorRoot(Handle h) { return h ? handleOf(::GetAncestor(hwndOf(h), GA_ROOT)) : 0; }
Handle Win32Platform::GetActiveWindow() { return handleOf(::GetActiveWindow()); }
Handle Win32Platform::SetActiveWindow(Handle h) { return handleOf(::SetActiveWindow(hwndOf(h))); }
bool Win32Platform::SetForegroundWindow(Handle h) { return h && ::SetForegroundWindow(hwndOf(h)); }
Handle Win32Platform::GetFocus() { return handleOf(::GetFocus()); }
Handle Win32Platform::SetFocus(Handle h) { return handleOf(::SetFocus(hwndOf(h))); }
bool Win32Platform::EnableWindow(Handle h, bool enable) { return h && ::EnableWindow(hwndOf(h), enable); }
bool Win32Platform::IsWindowEnabled(Handle h) { return h && ::IsWindowEnabled(hwndOf(h)); }
Handle Win32Platform::WindowFromPoint(Point p) { return handleOf(::WindowFromPoint(POINT{p.x, p.y})); }
Handle Win32Platform::SetCapture(Handle h) { return h ? handleOf(::SetCapture(hwndOf(h))) : 0; }
bool Win32Platform::ReleaseCapture() { return ::ReleaseCapture(); }
Handle Win32Platform::GetCapture() { return handleOf(::GetCapture()); }
bool Win32Platform::InvalidateRect(Handle h) { return h && ::InvalidateRect(hwndOf(h), nullptr, TRUE); }
bool Win32Platform::InvalidateRect(Handle h, const Rect& r) {
    if (!h) return false;
    if (r.right <= r.left || r.bottom <= r.top) return true;
    const RECT rc{r.left, r.top, r.right, r.bottom};
    return ::InvalidateRect(hwndOf(h), &rc, TRUE);
}
bool Win32Platform::GetUpdateRect(Handle h, Rect& out) {
    out = Rect{};
    RECT rc{};
    if (!h || !::GetUpdateRect(hwndOf(h), &rc, FALSE)) return false;
    out = Rect{rc.left, rc.top, rc.right, rc.bottom};
    return out.right > out.left && out.bottom > out.top;
}
bool Win32Platform::UpdateWindow(Handle h) { return h && ::UpdateWindow(hwndOf(h)); }
bool Win32Platform::ScrollWindowEx(Handle h, int dx, int dy, const Rect& scroll, const Rect& clip) {
    if (!h || !::IsWindow(hwndOf(h))) return false;
    const RECT rs{scroll.left, scroll.top, scroll.right, scroll.bottom}, rc{clip.left, clip.top, clip.right, clip.bottom};
    return ::ScrollWindowEx(hwndOf(h), dx, dy, &rs, &rc, nullptr, nullptr, SW_INVALIDATE) != ERROR;
}

// p is both input and output, and keeps its old value when the conversion fails.
bool Win32Platform::ClientToScreen(Handle h, Point& p) {
    POINT pt{p.x, p.y};
    if (!h || !::ClientToScreen(hwndOf(h), &pt)) return false;
    p = Point{pt.x, pt.y};
    return true;
}

bool Win32Platform::ScreenToClient(Handle h, Point& p) {
    POINT pt{p.x, p.y};
    if (!h || !::ScreenToClient(hwndOf(h), &pt)) return false;
    p = Point{pt.x, pt.y};
    return true;
}

}  // namespace vm::win32
