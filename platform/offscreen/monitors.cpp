// Monitors and accessibility of the offscreen desktop. The monitors tile a virtual screen whose
// origin is the primary monitor's top-left corner; the desktop surface covers their bounding box.
#include <algorithm>
#include <climits>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {

namespace {

// Squared distance from p to the nearest pixel of r (0 inside).
long long distanceSquared(const Rect& r, Point p) {
    // Right and bottom edges are exclusive, so the nearest pixel on those sides is edge - 1: with
    // right = 1024, x = 1030 gives 1030 - 1023 = 7.
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

long long overlapArea(const Rect& a, const Rect& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both extents must be positive: two negative ones, from rectangles apart on both axes, would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

// Replaces the whole layout. Each monitor gets a new handle and the default DPI, so GetMonitorInfo
// no longer finds handles from before and earlier setMonitorDpi values are gone.
void OffscreenPlatform::setMonitors(const std::vector<Rect>& rects, const std::vector<Rect>& workAreas) {
    std::vector<Monitor> next;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Rect r = rects[i];
        // Empty rectangles are dropped, so the primary is the first usable one; i still counts
        // them, which keeps workAreas paired with rects.
        if (r.width() <= 0 || r.height() <= 0) continue;
        if (next.empty()) r = Rect{0, 0, r.width(), r.height()};
        Monitor m{newHandle(), r, i < workAreas.size() ? workAreas[i] : r};
        next.push_back(m);
    }
    // Keeps monitors_ non-empty, which the front() calls here and in the lookups rely on.
    if (next.empty()) next.push_back(Monitor{newHandle(), Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}});
    monitors_ = std::move(next);
    screenW_ = monitors_.front().rect.width();
    screenH_ = monitors_.front().rect.height();
    // Grows from the primary's rectangle: 0,0,1024,768 plus a monitor at -800,0,0,600 gives
    // -800,0,1024,768.
    virtual_ = monitors_.front().rect;
    for (const Monitor& m : monitors_) {
        virtual_.left = std::min(virtual_.left, m.rect.left);
        virtual_.top = std::min(virtual_.top, m.rect.top);
        virtual_.right = std::max(virtual_.right, m.rect.right);
        virtual_.bottom = std::max(virtual_.bottom, m.rect.bottom);
    }
    // Needs the new monitors_, as the cursor may have been on a monitor that is now gone; the
    // desktop is rebuilt last, once virtual_ is final.
    cursor_ = nearestOnMonitor(cursor_);
    rebuildDesktop();
}

void OffscreenPlatform::setMonitorDpi(std::size_t i, int dpi) {
    // Indexes the monitors kept, so an empty rectangle skipped by setMonitors does not count.
    if (i < monitors_.size()) monitors_[i].dpi = dpi;
}

bool OffscreenPlatform::onMonitor(int x, int y) const {
    return std::any_of(monitors_.begin(), monitors_.end(), [&](const Monitor& m) { return m.rect.contains({x, y}); });
}

Point OffscreenPlatform::nearestOnMonitor(Point p) const {
    const Monitor* best = nullptr;
    long long bestD = LLONG_MAX;
    for (const Monitor& m : monitors_) {
        const long long d = distanceSquared(m.rect, p);
        // The strict comparison lets the earlier monitor win a tie, so the primary comes before
        // the others.
        if (d < bestD) bestD = d, best = &m;
    }
    if (!best) return p;
    // The last pixel is right - 1, bottom - 1: (1100, 800) on a 1024x768 primary becomes (1023,
    // 767). std::clamp needs low <= high, which holds because setMonitors keeps no empty
    // rectangle.
    return {std::clamp(p.x, best->rect.left, best->rect.right - 1), std::clamp(p.y, best->rect.top, best->rect.bottom - 1)};
}

Handle OffscreenPlatform::MonitorFromPoint(Point p, std::uint32_t flags) {
    for (const Monitor& m : monitors_)
        if (m.rect.contains(p)) return m.handle;
    // The flags matter only once no monitor contains the point.
    if (flags == mon::MONITOR_DEFAULTTOPRIMARY) return monitors_.front().handle;
    if (flags != mon::MONITOR_DEFAULTTONEAREST) return 0;
    const Point q = nearestOnMonitor(p);
    for (const Monitor& m : monitors_)
        if (m.rect.contains(q)) return m.handle;
    return 0;
}

Handle OffscreenPlatform::MonitorFromWindow(Handle hwnd, std::uint32_t flags) {
    Rect r;
    // Without a window rectangle there is nothing to measure, so every flag but
    // MONITOR_DEFAULTTONULL yields the primary, even MONITOR_DEFAULTTONEAREST.
    if (!GetWindowRect(hwnd, r)) return flags == mon::MONITOR_DEFAULTTONULL ? 0 : monitors_.front().handle;
    // The monitor the window overlaps most; a window on none goes by its nearest point, as a
    // rectangle's nearest monitor is the one its nearest corner is closest to.
    const Monitor* best = nullptr;
    // Starting at 0 means a window that merely touches a monitor's edge does not count as
    // overlapping it.
    long long bestArea = 0;
    for (const Monitor& m : monitors_) {
        const long long a = overlapArea(m.rect, r);
        if (a > bestArea) bestArea = a, best = &m;
    }
    if (best) return best->handle;
    if (flags == mon::MONITOR_DEFAULTTOPRIMARY) return monitors_.front().handle;
    if (flags != mon::MONITOR_DEFAULTTONEAREST) return 0;
    long long bestD = LLONG_MAX;
    for (const Monitor& m : monitors_) {
        // Gap between the closest pixel columns, 0 where the spans overlap: a window with left =
        // 1100 beside a monitor with right = 1024 is 1100 - 1023 = 77 away.
        const long long dx = std::max({0, m.rect.left - (r.right - 1), r.left - (m.rect.right - 1)});
        const long long dy = std::max({0, m.rect.top - (r.bottom - 1), r.top - (m.rect.bottom - 1)});
        if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = &m;
    }
    return best ? best->handle : 0;
}

bool OffscreenPlatform::GetMonitorInfo(Handle monitor, MonitorInfo& out) {
    for (const Monitor& m : monitors_)
        if (m.handle == monitor) {
            // The primary is recognised by its address in monitors_, so m has to be a reference,
            // not a copy.
            out = MonitorInfo{m.rect, m.work, &m == &monitors_.front(), m.dpi};
            return true;
        }
    return false;
}

std::vector<Handle> OffscreenPlatform::EnumDisplayMonitors() {
    std::vector<Handle> out;
    for (const Monitor& m : monitors_) out.push_back(m.handle);
    return out;
}

void OffscreenPlatform::SetAccessibleSource(Handle hwnd, std::shared_ptr<AccessibleSource> source) {
    if (!win(hwnd)) return;
    // A null source unregisters the window, so accessibleSource returns null for it again.
    if (source)
        accessibles_[hwnd] = std::move(source);
    else
        accessibles_.erase(hwnd);
}

std::shared_ptr<AccessibleSource> OffscreenPlatform::accessibleSource(Handle hwnd) const {
    auto it = accessibles_.find(hwnd);
    return it == accessibles_.end() ? nullptr : it->second;
}

void OffscreenPlatform::NotifyWinEvent(std::uint32_t event, Handle hwnd, std::int32_t idObject, std::int32_t idChild) {
    // The listener gets this local, not the stored element, so it stays valid if the listener
    // clears winEvents_ or raises further events that reallocate it.
    const WinEvent e{event, hwnd, idObject, idChild};
    winEvents_.push_back(e);
    if (winEventListener_) {
        auto listener = winEventListener_;  // it may replace itself
        listener(e);
    }
}

}  // namespace vm
