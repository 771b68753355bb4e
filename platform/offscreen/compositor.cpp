// The screen of the offscreen desktop: the desktop background with the visible windows on top in
// z-order. Each window keeps its own client surface (like a compositing window manager), so what a
// window painted stays there when another window covers it for a while. Writes through a screen DC
// land in whatever is visible at that pixel.
#include "platform/offscreen/offscreen_platform.h"

namespace vm {

namespace {
constexpr Color kActiveCaption = rgb(10, 36, 106), kInactiveCaption = rgb(128, 128, 128), kBorder = rgb(212, 208, 200);
}

Color OffscreenPlatform::defaultDesktopPixel(int x, int y) {
    // An 8-pixel checker of two teals: any window pixel copied from the wrong place shows.
    return ((x >> 3) + (y >> 3)) & 1 ? rgb(0, 128, 128) : rgb(0, 112, 120);
}

void OffscreenPlatform::rebuildDesktop() {
    desktop_ = offscreen::Surface(virtual_.width(), virtual_.height());
    for (int y = virtual_.top; y < virtual_.bottom; ++y)
        for (int x = virtual_.left; x < virtual_.right; ++x)
            desktop_.set(x - virtual_.left, y - virtual_.top, desktopPattern_(x, y) & 0xFFFFFF);
}

void OffscreenPlatform::setScreenSize(int w, int h) {
    setMonitors({Rect{0, 0, std::max(1, w), std::max(1, h)}});
}

void OffscreenPlatform::setDesktopColor(Color c) {
    setDesktopPattern([c](int, int) { return c; });
}

void OffscreenPlatform::setDesktopPattern(std::function<Color(int, int)> pattern) {
    desktopPattern_ = pattern ? std::move(pattern) : std::function<Color(int, int)>(&OffscreenPlatform::defaultDesktopPixel);
    rebuildDesktop();
}

bool OffscreenPlatform::composedPixelIn(Handle h, int x, int y, Color& out) const {
    const offscreen::WindowObj* w = win(h);
    if (!w || !w->visible) return false;
    Rect wr = windowRectScreen(*w);
    if (!wr.contains({x, y})) return false;
    Rect c = clientRectScreen(*w);
    if (!c.contains({x, y})) {
        bool caption = y >= wr.top + kFrameBorder && y < wr.top + kFrameBorder + kCaptionHeight && x >= wr.left + kFrameBorder &&
                       x < wr.right - kFrameBorder;
        out = caption ? (active_ == h ? kActiveCaption : kInactiveCaption) : kBorder;
        return true;
    }
    auto it = children_.find(h);
    if (it != children_.end())
        for (Handle ch : it->second)
            if (composedPixelIn(ch, x, y, out)) return true;
    out = w->surface.get(x - c.left, y - c.top);
    return true;
}

Color OffscreenPlatform::composedPixel(int x, int y) const {
    if (!onMonitor(x, y)) return CLR_INVALID;
    Color out = 0;
    for (Handle t : zorder_)
        if (composedPixelIn(t, x, y, out)) return out;
    return desktop_.get(x - virtual_.left, y - virtual_.top);
}

bool OffscreenPlatform::screenWriteIn(Handle h, int x, int y, Color c) {
    offscreen::WindowObj* w = win(h);
    if (!w || !w->visible) return false;
    if (!windowRectScreen(*w).contains({x, y})) return false;
    Rect cr = clientRectScreen(*w);
    if (!cr.contains({x, y})) return true;  // the frame is redrawn by the system: the write is lost
    for (Handle ch : children_[h])
        if (screenWriteIn(ch, x, y, c)) return true;
    w->surface.set(x - cr.left, y - cr.top, c);
    return true;
}

void OffscreenPlatform::screenWrite(int x, int y, Color c) {
    if (!onMonitor(x, y)) return;
    std::vector<Handle> tops = zorder_;
    for (Handle t : tops)
        if (screenWriteIn(t, x, y, c)) return;
    desktop_.set(x - virtual_.left, y - virtual_.top, c);
}

Color OffscreenPlatform::screenPixel(int x, int y) { return composedPixel(x, y); }

Color OffscreenPlatform::windowPixel(Handle hwnd, int x, int y) {
    offscreen::WindowObj* w = win(hwnd);
    if (!w || !w->surface.inside(x, y)) return CLR_INVALID;
    return w->surface.get(x, y);
}

std::vector<Color> OffscreenPlatform::screenImage() {
    std::vector<Color> img(static_cast<size_t>(screenW_) * screenH_);
    for (int y = 0; y < screenH_; ++y)
        for (int x = 0; x < screenW_; ++x) img[static_cast<size_t>(y) * screenW_ + x] = composedPixel(x, y);
    return img;
}

}  // namespace vm
