// Windows of the offscreen desktop: creation and destruction, geometry, z-order, visibility,
// activation, focus, enable state, capture and hit testing.
#include <algorithm>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {

using offscreen::WindowObj;

namespace {
constexpr std::uintptr_t WA_INACTIVE = 0, WA_ACTIVE = 1;
}

// The pointer is borrowed from windows_ and dies with the map entry. After a SendMessage a handler
// may have destroyed the window, so callers look the handle up again or hold a WindowPtr.
WindowObj* OffscreenPlatform::win(Handle h) const {
    if (!h) return nullptr;
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second.get();
}

// A child's rectangle is relative to its parent's client area, so this and clientRectScreen call
// each other up to the top-level window. With an uncaptioned parent at (100, 50), a child at {10,
// 20, 60, 40} gives {110, 70, 160, 90}.
Rect OffscreenPlatform::windowRectScreen(const WindowObj& w) const {
    if (isTopLevel(w)) return w.rect;
    const WindowObj* p = win(w.parent);
    if (!p) return w.rect;
    Rect pc = clientRectScreen(*p);
    return {pc.left + w.rect.left, pc.top + w.rect.top, pc.left + w.rect.right, pc.top + w.rect.bottom};
}

// The client area is the window less its frame and caption, if it has them. A window smaller than
// its frame gets an empty client area, not an inverted one.
Rect OffscreenPlatform::clientRectScreen(const WindowObj& w) const {
    Rect r = windowRectScreen(w);
    if (w.captioned) {
        r.left += kFrameBorder;
        r.right -= kFrameBorder;
        r.top += kFrameBorder + kCaptionHeight;
        r.bottom -= kFrameBorder;
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
    }
    return r;
}

// A child shows only if its own flag and those of its ancestors up to the top-level window are
// set. The owner of a popup is not asked, and a child whose parent is gone counts as hidden.
bool OffscreenPlatform::effectivelyVisible(const WindowObj& w) const {
    const WindowObj* p = &w;
    while (p) {
        if (!p->visible) return false;
        if (isTopLevel(*p)) return true;
        p = win(p->parent);
    }
    return false;
}

// The walk ends at the first top-level window, so an owned popup is not a descendant of its owner.
bool OffscreenPlatform::isDescendantOrSelf(Handle h, Handle ancestor) const {
    while (h) {
        if (h == ancestor) return true;
        const WindowObj* w = win(h);
        if (!w || isTopLevel(*w)) return false;
        h = w->parent;
    }
    return false;
}

// Keeps the overlapping top left part of the old pixels. Going from 100 x 50 to 80 x 60 copies
// columns 0 to 79 of rows 0 to 49 and leaves rows 50 to 59 white. Marking the window for painting
// is left to the caller.
void OffscreenPlatform::resizeSurface(WindowObj& w) {
    Rect c = clientRectScreen(w);
    int nw = std::max(0, c.width()), nh = std::max(0, c.height());
    if (nw == w.surface.width && nh == w.surface.height) return;
    offscreen::Surface s(nw, nh, rgb(255, 255, 255));  // new area: white until the window paints it
    for (int y = 0; y < std::min(nh, w.surface.height); ++y)
        for (int x = 0; x < std::min(nw, w.surface.width); ++x) s.set(x, y, w.surface.get(x, y));
    w.surface = std::move(s);
}

// Answers 0 when the given parent or owner does not exist, when WM_CREATE answers -1, or when a
// handler destroys the window before the call returns.
Handle OffscreenPlatform::CreateWindowV(const WindowDesc& d) {
    if (d.kind == WindowDesc::Kind::Child && !win(d.parent)) return 0;
    if (d.kind == WindowDesc::Kind::Popup && d.parent && !win(d.parent)) return 0;
    auto w = std::make_shared<WindowObj>();
    Handle h = newHandle();
    w->handle = h;
    w->kind = d.kind;
    // The owner of a top-level window is always a top-level window.
    w->parent = d.kind == WindowDesc::Kind::Popup && d.parent ? GetAncestorRoot(d.parent) : d.parent;
    w->topmost = d.kind == WindowDesc::Kind::Popup && d.topmost;
    w->captioned = d.kind == WindowDesc::Kind::Popup && d.captioned;
    w->toolWindow = d.toolWindow;
    w->rect = d.rect;
    if (w->rect.right < w->rect.left) w->rect.right = w->rect.left;
    if (w->rect.bottom < w->rect.top) w->rect.bottom = w->rect.top;
    w->title = d.title;
    w->proc = d.proc;
    // The window is registered, ordered and given its surface before WM_CREATE, so the handler can
    // already use its handle in other calls.
    windows_[h] = w;
    if (d.kind == WindowDesc::Kind::Popup) {
        placeInZOrder(h, swp::HWND_TOP);
    } else {
        auto& sib = children_[w->parent];
        // The front of the list is the top of the siblings, and hitTestChildren searches from
        // there.
        sib.insert(sib.begin(), h);
    }
    resizeSurface(*w);
    if (SendMessage(h, msg::WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!win(h)) return 0;
    if (d.visible) ShowWindow(h, sw::SW_SHOW);
    // Showing also activates, which runs handlers that may destroy the window, hence another
    // lookup.
    return win(h) ? h : 0;
}

// Removes owned windows, hides the window, hands on activation and capture, then lets destroyTree
// do the rest. These steps can run handlers that destroy the same window, so the state is checked
// again between them; finding it already gone or going counts as success.
bool OffscreenPlatform::DestroyWindow(Handle h) {
    WindowObj* w = win(h);
    if (!w || w->destroying) return false;
    // Holds the object alive while nested calls may erase it from windows_.
    WindowPtr keep = windows_[h];
    // Owned windows go first, as Win32 destroys them before their owner.
    if (isTopLevel(*w)) {
        // The handles are collected first because the nested DestroyWindow calls change zorder_.
        std::vector<Handle> owned;
        for (Handle t : zorder_)
            if (win(t) && win(t)->parent == h) owned.push_back(t);
        for (Handle t : owned) DestroyWindow(t);
    }
    if (keep->destroying || !win(h)) return true;
    if (keep->visible) setVisible(*keep, false, false);
    if (!win(h) || keep->destroying) return true;
    // Hiding has already moved activation on if the window was visible. This covers a window that
    // was active while hidden, which SetActiveWindow allows.
    if (active_ == h) activateOtherWindow(h);
    if (capture_ && isDescendantOrSelf(capture_, h)) ReleaseCapture();
    if (!win(h) || keep->destroying) return true;
    destroyTree(h);
    return true;
}

// Parents get WM_DESTROY before their children and WM_NCDESTROY after them. The handle stays valid
// through both messages, and the tables are cleared afterwards.
void OffscreenPlatform::destroyTree(Handle h) {
    WindowObj* w = win(h);
    if (!w) return;
    WindowPtr keep = windows_[h];
    // Set before the first message, so that a DestroyWindow call from a handler returns false and
    // canActivate rejects the window.
    keep->destroying = true;
    SendMessage(h, msg::WM_DESTROY, 0, 0);
    // A copy, because each child takes itself out of children_[h] as it is destroyed.
    std::vector<Handle> kids = children_[h];
    for (Handle c : kids) destroyTree(c);
    SendMessage(h, msg::WM_NCDESTROY, 0, 0);
    // The entries are shared, so the flag still reaches a holder of one after the list is cleared.
    for (auto& o : keep->observers) o->removed = true;
    keep->observers.clear();
    keep->props.clear();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [h](const offscreen::TimerObj& t) { return t.hwnd == h; }),
                  timers_.end());
    for (auto it = timerSignalled_.begin(); it != timerSignalled_.end();)
        it = it->first == h ? timerSignalled_.erase(it) : std::next(it);
    purgeWindowMessages(h);
    // These are cleared directly, without messages, because the window has already had its
    // WM_NCDESTROY.
    if (capture_ == h) capture_ = 0;
    if (focus_ == h) focus_ = 0;
    if (active_ == h) active_ = 0;
    // Must come before the erase from windows_: placeInZOrder and others dereference win(t) for
    // handles in zorder_ without a null check.
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), h), zorder_.end());
    if (!isTopLevel(*keep)) {
        auto& sib = children_[keep->parent];
        sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    }
    children_.erase(h);
    accessibles_.erase(h);
    windows_.erase(h);
}

bool OffscreenPlatform::IsWindow(Handle h) { return win(h) != nullptr; }

bool OffscreenPlatform::IsWindowVisible(Handle h) {
    WindowObj* w = win(h);
    return w && effectivelyVisible(*w);
}

bool OffscreenPlatform::GetWindowRect(Handle h, Rect& out) {
    WindowObj* w = win(h);
    if (!w) return false;
    out = windowRectScreen(*w);
    return true;
}

// Client coordinates start at 0, 0, so right and bottom are the width and height.
bool OffscreenPlatform::GetClientRect(Handle h, Rect& out) {
    WindowObj* w = win(h);
    if (!w) return false;
    Rect c = clientRectScreen(*w);
    out = {0, 0, c.width(), c.height()};
    return true;
}

// zorder_ runs from front to back with the topmost windows as one band at its start, and each
// branch keeps that band unbroken. With T1 T2 topmost and N1 N2 normal, placing N2 after T1 gives
// T1 T2 N2 N1.
void OffscreenPlatform::placeInZOrder(Handle h, Handle after) {
    WindowObj* w = win(h);
    if (!w) return;
    // Taken out first so that positions are found in a list without h. An after equal to h is then
    // not found and works like HWND_TOP.
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), h), zorder_.end());
    auto firstNormal = [this] {
        return std::find_if(zorder_.begin(), zorder_.end(), [this](Handle t) { return !win(t)->topmost; });
    };
    if (after == swp::HWND_TOPMOST) {
        w->topmost = true;
        zorder_.insert(zorder_.begin(), h);
    } else if (after == swp::HWND_NOTOPMOST) {
        w->topmost = false;
        zorder_.insert(firstNormal(), h);
    } else if (after == swp::HWND_BOTTOM) {
        w->topmost = false;
        zorder_.push_back(h);
    } else {
        WindowObj* a = after == swp::HWND_TOP ? nullptr : win(after);
        auto pos = a ? std::find(zorder_.begin(), zorder_.end(), after) : zorder_.end();
        if (!a || pos == zorder_.end()) {
            // Top means the top of the window's own band: the very front for a topmost window,
            // just below the topmost ones for a normal window.
            zorder_.insert(w->topmost ? zorder_.begin() : firstNormal(), h);
        } else if (a->topmost && !w->topmost) {
            zorder_.insert(firstNormal(), h);  // a normal window cannot go into the topmost band
        } else {
            if (!a->topmost) w->topmost = false;  // placed after a normal window: no longer topmost
            zorder_.insert(pos + 1, h);
        }
    }
}

void OffscreenPlatform::raise(Handle h) {
    WindowObj* w = win(h);
    if (!w || !isTopLevel(*w)) return;
    placeInZOrder(h, swp::HWND_TOP);
    // Owned windows of the same band stay above their owner.
    std::vector<Handle> owned;
    for (Handle t : zorder_)
        if (t != h && win(t)->parent == h && win(t)->topmost == w->topmost) owned.push_back(t);
    // The list was collected front to back, so it is replayed backwards. With owned A above B, B
    // is placed first and A second, giving A, B, then the owner, with their order unchanged.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) placeInZOrder(*it, swp::HWND_TOP);
}

// Applies move, size, z-order, show or hide, and activation in that order. Later steps run
// handlers, so keep holds the object and w stays readable even if the window is destroyed on the
// way.
bool OffscreenPlatform::SetWindowPos(Handle h, Handle after, int x, int y, int cx, int cy, std::uint32_t flags) {
    WindowObj* w = win(h);
    if (!w) return false;
    WindowPtr keep = windows_[h];
    if (!(flags & swp::SWP_NOMOVE)) {
        // The old size is read before the rectangle is replaced, so a move without a size change
        // keeps it.
        int ww = w->rect.width(), wh = w->rect.height();
        w->rect = {x, y, x + ww, y + wh};
    }
    if (!(flags & swp::SWP_NOSIZE)) {
        // Measured from the left edge after any move; negative sizes become 0.
        w->rect.right = w->rect.left + std::max(0, cx);
        w->rect.bottom = w->rect.top + std::max(0, cy);
        Size before{w->surface.width, w->surface.height};
        resizeSurface(*w);
        // Pixels survive a call that leaves the client size as it was, so only a real change marks
        // the whole client area for painting.
        if (before != Size{w->surface.width, w->surface.height}) {
            w->needsPaint = true;
            w->dirty = Rect{};
        }
    }
    if (!(flags & swp::SWP_NOZORDER)) {
        if (isTopLevel(*w)) {
            placeInZOrder(h, after);
        } else {
            auto& sib = children_[w->parent];
            sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
            // An after that is not a sibling, HWND_TOP included, puts the child in front of its
            // siblings.
            auto pos = std::find(sib.begin(), sib.end(), after);
            if (after == swp::HWND_BOTTOM) sib.push_back(h);
            else if (pos != sib.end()) sib.insert(pos + 1, h);
            else sib.insert(sib.begin(), h);
        }
    }
    if (flags & swp::SWP_SHOWWINDOW) setVisible(*w, true, false);
    if ((flags & swp::SWP_HIDEWINDOW) && win(h)) setVisible(*w, false, false);
    if (!(flags & swp::SWP_NOACTIVATE) && win(h) && isTopLevel(*w) && w->visible && !w->destroying)
        activate(h, WA_ACTIVE);
    return true;
}

bool OffscreenPlatform::MoveWindow(Handle h, int x, int y, int cx, int cy) {
    return SetWindowPos(h, 0, x, y, cx, cy, swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
}

// Changes the window's own flag and leaves those of its children alone. Hiding the active
// top-level window activates another; hiding a child that holds the focus, itself or through a
// descendant, moves the focus to its parent.
void OffscreenPlatform::setVisible(WindowObj& w, bool visible, bool activateIt) {
    Handle h = w.handle;
    if (w.visible != visible) {
        w.visible = visible;
        if (visible) {
            // Marks the whole subtree, hidden children included; UpdateWindow leaves those pending
            // until they can be seen.
            std::function<void(Handle)> mark = [&](Handle t) {
                if (WindowObj* x = win(t)) {
                    x->needsPaint = true;
                    x->dirty = Rect{};
                    for (Handle c : children_[t]) mark(c);
                }
            };
            mark(h);
        } else if (isTopLevel(w)) {
            if (active_ == h) activateOtherWindow(h);
        } else if (focus_ && isDescendantOrSelf(focus_, h)) {
            setFocusRaw(w.parent);
        }
    }
    // Outside the change test, so showing a window that is already visible still activates it.
    if (visible && activateIt && isTopLevel(w) && win(h)) activate(h, WA_ACTIVE);
}

// Returns the previous state of the window's own flag, whatever its ancestors' state. Commands not
// listed here show and activate.
bool OffscreenPlatform::ShowWindow(Handle h, int cmd) {
    WindowObj* w = win(h);
    if (!w) return false;
    bool was = w->visible;
    switch (cmd) {
        case sw::SW_HIDE: setVisible(*w, false, false); break;
        case sw::SW_SHOWNA:
        case sw::SW_SHOWNOACTIVATE: setVisible(*w, true, false); break;
        default: setVisible(*w, true, true); break;
    }
    return was;
}

// A captioned window answers 0 even when it has an owner; code that needs the owner reads parent
// directly.
Handle OffscreenPlatform::GetParent(Handle h) {
    WindowObj* w = win(h);
    if (!w) return 0;
    if (!isTopLevel(*w)) return w->parent;
    return w->captioned ? 0 : w->parent;  // WS_POPUP windows answer their owner
}

// Follows parents but not owners, and a top-level window is its own root. Answers 0 if the handle
// or a parent on the way does not exist.
Handle OffscreenPlatform::GetAncestorRoot(Handle h) {
    WindowObj* w = win(h);
    if (!w) return 0;
    while (w && !isTopLevel(*w)) {
        h = w->parent;
        w = win(h);
    }
    return w ? h : 0;
}

Handle OffscreenPlatform::GetActiveWindow() { return active_; }
Handle OffscreenPlatform::GetFocus() { return focus_; }

// Filters the candidates in activateOtherWindow. activate itself does not ask it, so an explicit
// call can activate a hidden or disabled window.
bool OffscreenPlatform::canActivate(const WindowObj& w) const {
    return isTopLevel(w) && w.visible && w.enabled && !w.destroying;
}

// Order: the old window hears it is losing activation, the new one is recorded and raised,
// WM_ACTIVATEAPP goes out if the application was inactive, then the new window is told and given
// the focus. For the window already active nothing happens, not even a raise.
void OffscreenPlatform::activate(Handle h, int how) {
    if (!win(h) || h == active_) return;
    Handle prev = active_;
    if (prev && win(prev)) {
        SendMessage(prev, msg::WM_NCACTIVATE, 0, h);
        SendMessage(prev, msg::WM_ACTIVATE, WA_INACTIVE, h);
    }
    if (!win(h)) return;
    active_ = h;
    raise(h);
    if (!appActive_) {
        appActive_ = true;
        // A copy, because handlers may reorder or destroy windows during the loop.
        std::vector<Handle> tops = zorder_;
        for (Handle t : tops)
            if (win(t)) SendMessage(t, msg::WM_ACTIVATEAPP, 1, 0);
    }
    // A WM_ACTIVATEAPP handler may have activated another window or destroyed this one; going on
    // would announce a stale activation.
    if (active_ != h || !win(h)) return;
    SendMessage(h, msg::WM_NCACTIVATE, 1, prev);
    SendMessage(h, msg::WM_ACTIVATE, static_cast<std::uintptr_t>(how), prev);
    // Focus already inside this window is kept, so a WM_ACTIVATE handler can put it on a child
    // without having it taken back.
    if (active_ == h && win(h) && (!focus_ || GetAncestorRoot(focus_) != h)) setFocusRaw(h);
}

// Leaves no window active and no focus. Clearing appActive_ makes the next activate send
// WM_ACTIVATEAPP with 1 again.
void OffscreenPlatform::deactivateTo0() {
    Handle prev = active_;
    if (prev && win(prev)) {
        SendMessage(prev, msg::WM_NCACTIVATE, 0, 0);
        SendMessage(prev, msg::WM_ACTIVATE, WA_INACTIVE, 0);
    }
    active_ = 0;
    if (appActive_) {
        appActive_ = false;
        std::vector<Handle> tops = zorder_;
        for (Handle t : tops)
            if (win(t)) SendMessage(t, msg::WM_ACTIVATEAPP, 0, 0);
    }
    setFocusRaw(0);
}

// An uncaptioned owned window hands activation to its owner if that can take it. Otherwise the
// windows below the leaving one are tried, then those from the top down to it: with A B C D and C
// leaving, the order is D, A, B.
void OffscreenPlatform::activateOtherWindow(Handle leaving) {
    WindowObj* w = win(leaving);
    Handle to = 0;
    if (w && isTopLevel(*w) && !w->captioned && w->parent) {
        WindowObj* o = win(w->parent);
        if (o && canActivate(*o)) to = w->parent;
    }
    if (!to) {
        auto pos = std::find(zorder_.begin(), zorder_.end(), leaving);
        for (auto it = pos == zorder_.end() ? pos : pos + 1; it != zorder_.end() && !to; ++it)
            if (canActivate(*win(*it))) to = *it;
        for (auto it = zorder_.begin(); it != pos && it != zorder_.end() && !to; ++it)
            if (canActivate(*win(*it))) to = *it;
    }
    if (to) activate(to, WA_ACTIVE);
    else deactivateTo0();
}

// Returns the window active before the call, or 0 for an unknown handle. A handle of 0 deactivates
// the application.
Handle OffscreenPlatform::SetActiveWindow(Handle h) {
    Handle prev = active_;
    if (!h) {
        if (active_) deactivateTo0();
        return prev;
    }
    WindowObj* w = win(h);
    if (!w) return 0;
    if (!isTopLevel(*w)) return active_;  // a child cannot be active; Win32 answers the current one
    activate(h, WA_ACTIVE);
    return prev;
}

bool OffscreenPlatform::SetForegroundWindow(Handle h) {
    Handle root = GetAncestorRoot(h);
    if (!root) return false;
    activate(root, WA_ACTIVE);
    return true;
}

// focus_ changes before WM_KILLFOCUS, so that handler already sees the new focus. If it moves the
// focus elsewhere, the test below drops the outdated WM_SETFOCUS.
void OffscreenPlatform::setFocusRaw(Handle h) {
    Handle prev = focus_;
    if (prev == h) return;
    focus_ = h;
    if (prev && win(prev)) SendMessage(prev, msg::WM_KILLFOCUS, static_cast<std::uintptr_t>(h), 0);
    if (h && focus_ == h && win(h)) SendMessage(h, msg::WM_SETFOCUS, static_cast<std::uintptr_t>(prev), 0);
}

// A result of 0 means either a refusal or that nothing had the focus before.
Handle OffscreenPlatform::SetFocus(Handle h) {
    Handle prev = focus_;
    if (!h) {
        setFocusRaw(0);
        return prev;
    }
    WindowObj* w = win(h);
    if (!w) return 0;
    // A disabled window anywhere from the target up to its top-level window refuses the focus.
    for (WindowObj* x = w; x; x = isTopLevel(*x) ? nullptr : win(x->parent))
        if (!x->enabled) return 0;
    Handle root = GetAncestorRoot(h);
    if (root != active_) {
        // activate may first focus the root itself, which then loses the focus to h below. The
        // active window is compared afterwards because handlers can divert the activation.
        activate(root, WA_ACTIVE);
        if (active_ != root) return 0;
    }
    if (!win(h)) return 0;
    setFocusRaw(h);
    return prev;
}

// Returns whether the window was disabled before. Disabling drops capture and focus held anywhere
// in its subtree before WM_ENABLE is sent; a call that changes nothing sends no message.
bool OffscreenPlatform::EnableWindow(Handle h, bool enable) {
    WindowObj* w = win(h);
    if (!w) return false;
    bool wasDisabled = !w->enabled;
    if (w->enabled != enable) {
        w->enabled = enable;
        if (!enable) {
            if (capture_ && isDescendantOrSelf(capture_, h)) ReleaseCapture();
            if (focus_ && isDescendantOrSelf(focus_, h)) setFocusRaw(0);
        }
        if (win(h)) SendMessage(h, msg::WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool OffscreenPlatform::IsWindowEnabled(Handle h) {
    WindowObj* w = win(h);
    return w && w->enabled;
}

// Descends from the front child under the point. A point on the parent's frame or caption is
// outside its client area and answers the parent. A disabled child ends the search with the
// parent, without trying siblings beneath it.
Handle OffscreenPlatform::hitTestChildren(Handle parent, Point p) const {
    const WindowObj* pw = win(parent);
    if (!pw || !clientRectScreen(*pw).contains(p)) return parent;
    auto it = children_.find(parent);
    if (it == children_.end()) return parent;
    for (Handle c : it->second) {
        const WindowObj* cw = win(c);
        if (cw && cw->visible && windowRectScreen(*cw).contains(p)) {
            if (!cw->enabled) return parent;  // disabled children are transparent to the pointer
            return hitTestChildren(c, p);
        }
    }
    return parent;
}

Handle OffscreenPlatform::hitTest(Point p, bool) const {
    for (Handle t : zorder_) {
        const WindowObj* w = win(t);
        if (w && w->visible && windowRectScreen(*w).contains(p)) return hitTestChildren(t, p);
    }
    return 0;
}

Handle OffscreenPlatform::WindowFromPoint(Point p) { return hitTest(p, false); }

// capture_ is updated before WM_CAPTURECHANGED, so the losing window's handler sees the new
// holder. An unknown handle leaves the capture as it is.
Handle OffscreenPlatform::SetCapture(Handle h) {
    if (!win(h)) return 0;
    Handle prev = capture_;
    if (prev == h) return prev;
    capture_ = h;
    if (prev && win(prev)) SendMessage(prev, msg::WM_CAPTURECHANGED, 0, h);
    return prev;
}

bool OffscreenPlatform::ReleaseCapture() {
    Handle prev = capture_;
    capture_ = 0;
    if (prev && win(prev)) SendMessage(prev, msg::WM_CAPTURECHANGED, 0, 0);
    return true;
}

Handle OffscreenPlatform::GetCapture() { return capture_; }

// Only marks windows; WM_PAINT is sent later through sendPaint. Handle 0 marks every window.
bool OffscreenPlatform::InvalidateRect(Handle h) {
    if (!h) {
        for (auto& [k, w] : windows_) {
            w->needsPaint = true;
            w->dirty = Rect{};
        }
        return true;
    }
    WindowObj* w = win(h);
    if (!w) return false;
    w->needsPaint = true;
    w->dirty = Rect{};
    return true;
}

// Clips to the client area and merges with what is pending as one bounding rectangle: {0, 0, 10,
// 10} and then {30, 20, 40, 30} leave {0, 0, 40, 30}. If the whole area is already pending,
// nothing needs to grow.
bool OffscreenPlatform::InvalidateRect(Handle h, const Rect& r) {
    WindowObj* w = win(h);
    if (!w) return false;
    const Rect in{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w->surface.width),
                  std::min(r.bottom, w->surface.height)};
    if (in.right <= in.left || in.bottom <= in.top) return true;
    // Full cover is stored as the empty rectangle, which stands for everything while needsPaint is
    // set.
    if (in == Rect{0, 0, w->surface.width, w->surface.height}) {
        w->needsPaint = true;
        w->dirty = Rect{};
    } else if (!w->needsPaint) {
        w->needsPaint = true;
        w->dirty = in;
    } else if (w->dirty.right > w->dirty.left) {  // partly pending: grow it
        w->dirty = Rect{std::min(w->dirty.left, in.left), std::min(w->dirty.top, in.top),
                        std::max(w->dirty.right, in.right), std::max(w->dirty.bottom, in.bottom)};
    }
    return true;
}

// During WM_PAINT this reports the part being painted, even if the handler has invalidated more.
// The result is false when nothing is pending or the client area has no size.
bool OffscreenPlatform::GetUpdateRect(Handle h, Rect& out) {
    out = Rect{};
    WindowObj* w = win(h);
    if (!w) return false;
    const Rect all{0, 0, w->surface.width, w->surface.height};
    if (w->painting)
        out = w->paintRect.right > w->paintRect.left ? w->paintRect : all;
    else if (w->needsPaint)
        out = w->dirty.right > w->dirty.left ? w->dirty : all;
    return out.right > out.left && out.bottom > out.top;
}

// Needs an existing window. The pending state is moved to paintRect before the message, so an
// invalidation made by the handler survives for the next paint.
void OffscreenPlatform::sendPaint(Handle h) {
    WindowObj* w = win(h);
    w->needsPaint = false;
    w->painting = true;
    w->paintRect = w->dirty;
    w->dirty = Rect{};
    SendMessage(h, msg::WM_PAINT, 0, 0);
    // Looked up again because the handler may have destroyed the window.
    if ((w = win(h))) {
        w->painting = false;
        w->paintRect = Rect{};
    }
}

bool OffscreenPlatform::ScrollWindowEx(Handle h, int dx, int dy, const Rect& scroll, const Rect& clip) {
    WindowObj* w = win(h);
    if (!w) return false;
    const Rect all{0, 0, w->surface.width, w->surface.height};
    // What was pending moves with the pixels (the old place stays pending too).
    Rect pending;
    // Read before the new invalidations below, which would otherwise be counted as pending and
    // shifted too.
    const bool hadPending = GetUpdateRect(h, pending);
    w->surface.scroll(dx, dy, scroll, clip);
    // The uncovered part: scroll and clip less where the moved pixels landed, as one rectangle.
    const Rect area = intersect(intersect(scroll, clip), all);
    // Example: an area of {0, 0, 100, 80} scrolled by dy = -10 lands on {0, 0, 100, 70}, which
    // leaves {0, 70, 100, 80} uncovered. After a diagonal scroll, or one past the whole area,
    // neither branch applies and the full area is repainted.
    const Rect landed = intersect(offsetRect(area, dx, dy), area);
    Rect uncovered = area;
    if (!isEmptyRect(landed) && landed.left <= area.left && landed.right >= area.right) {
        if (landed.top <= area.top) uncovered.top = std::min(landed.bottom, area.bottom);
        if (landed.bottom >= area.bottom) uncovered.bottom = std::max(landed.top, area.top);
    } else if (!isEmptyRect(landed) && landed.top <= area.top && landed.bottom >= area.bottom) {
        if (landed.left <= area.left) uncovered.left = std::min(landed.right, area.right);
        if (landed.right >= area.right) uncovered.right = std::max(landed.left, area.left);
    }
    if (!isEmptyRect(uncovered)) InvalidateRect(h, uncovered);
    // Added to the pending region, which can only grow, so the old place remains marked as well.
    if (hadPending) InvalidateRect(h, intersect(offsetRect(pending, dx, dy), clip));
    return true;
}

// Paints the window before its children. Hidden windows keep their pending state, and the child
// list is copied because paint handlers may change it.
bool OffscreenPlatform::UpdateWindow(Handle h) {
    WindowObj* w = win(h);
    if (!w) return false;
    if (w->needsPaint && effectivelyVisible(*w)) sendPaint(h);
    std::vector<Handle> kids = children_[h];
    for (Handle c : kids) UpdateWindow(c);
    return true;
}

// Adds the screen position of the client area's corner; ScreenToClient subtracts the same offset.
bool OffscreenPlatform::ClientToScreen(Handle h, Point& p) {
    WindowObj* w = win(h);
    if (!w) return false;
    Rect c = clientRectScreen(*w);
    p.x += c.left;
    p.y += c.top;
    return true;
}

bool OffscreenPlatform::ScreenToClient(Handle h, Point& p) {
    WindowObj* w = win(h);
    if (!w) return false;
    Rect c = clientRectScreen(*w);
    p.x -= c.left;
    p.y -= c.top;
    return true;
}

// Lists top-level windows from front to back; children come from childWindows.
std::vector<OffscreenWindowInfo> OffscreenPlatform::listWindows() {
    std::vector<OffscreenWindowInfo> out;
    for (Handle t : zorder_) {
        WindowObj* w = win(t);
        out.push_back({t, w->parent, w->rect, w->visible, w->topmost, w->enabled, w->title});
    }
    return out;
}

// Returns a copy, front child first, and uses find so that asking about an unknown handle adds no
// entry.
std::vector<Handle> OffscreenPlatform::childWindows(Handle h) {
    auto it = children_.find(h);
    return it == children_.end() ? std::vector<Handle>{} : it->second;
}

}  // namespace vm
