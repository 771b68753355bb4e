#include "runtime/drawing_objects.h"

#include <algorithm>

namespace vm {

void DrawingObject::reset(Handle h) noexcept {
    const Handle old = std::exchange(handle_, h);
    if (old && old != h && hasPlatform()) platform().DeleteObject(old);
}

WindowDC::WindowDC(Handle hwnd) : hwnd_(hwnd), dc_(platform().GetDC(hwnd)) {}

void WindowDC::reset() noexcept {
    const Handle dc = std::exchange(dc_, 0);
    if (dc && hasPlatform()) platform().ReleaseDC(hwnd_, dc);
}

MemoryDC MemoryDC::forScreen() {
    MemoryDC m;
    const WindowDC screen;
    m.dc_ = platform().CreateCompatibleDC(screen.get());
    return m;
}

void MemoryDC::reset() noexcept {
    const Handle dc = std::exchange(dc_, 0);
    if (dc && hasPlatform()) platform().DeleteDC(dc);
}

void Selection::select(Handle dc, Handle object) {
    if (!dc || !object) return;
    if (dc_ && dc_ != dc) reset();
    const Handle previous = platform().SelectObject(dc, object);
    if (!dc_ && previous) {  // a refused selection replaced nothing, so nothing goes back
        dc_ = dc;
        replaced_ = previous;
    }
}

void Selection::reset() noexcept {
    const Handle dc = std::exchange(dc_, 0);
    const Handle replaced = std::exchange(replaced_, 0);
    if (dc && replaced && hasPlatform()) platform().SelectObject(dc, replaced);
}

DrawingObject screenFormatBitmap(int w, int h) {
    const WindowDC screen;
    return DrawingObject(platform().CreateCompatibleBitmap(screen.get(), std::max(w, 1), std::max(h, 1)));
}

Surface Surface::ofScreenFormat(int w, int h) {
    Surface s = adopting(screenFormatBitmap(w, h));
    s.openDC();
    return s;
}

Surface Surface::compatibleWith(Handle dc, int w, int h) {
    Surface s;
    s.bitmap_.reset(platform().CreateCompatibleBitmap(dc, w, h));
    if (!s.bitmap_) return s;
    s.dc_ = MemoryDC(platform().CreateCompatibleDC(dc));
    s.selection_.select(s.dc_.get(), s.bitmap_.get());
    if (!s.selection_.holds()) s.dc_.reset();
    return s;
}

Surface Surface::adopting(DrawingObject bitmap) {
    Surface s;
    s.bitmap_ = std::move(bitmap);
    return s;
}

Handle Surface::openDC() {
    if (!bitmap_) return 0;
    if (!dc_) {
        dc_ = MemoryDC::forScreen();
        selection_.select(dc_.get(), bitmap_.get());
        if (!selection_.holds()) dc_.reset();
    }
    return dc_.get();
}

DrawingObject Surface::takeBitmap() noexcept {
    selection_.reset();
    dc_.reset();
    return std::move(bitmap_);
}

void Surface::replaceBitmap(DrawingObject bitmap) {
    if (!dc_ || !bitmap) return;
    selection_.select(dc_.get(), bitmap.get());  // the first bitmap replaced is still restored last
    bitmap_ = std::move(bitmap);
}

void Surface::reset() noexcept {
    selection_.reset();
    bitmap_.reset();
    dc_.reset();
}

}  // namespace vm
