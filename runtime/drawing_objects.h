#pragma once
// Owners of the platform's drawing objects. Each releases what it holds when it goes (or when it
// is reset), in the order the system needs: a selection is undone before its object is deleted,
// and an object leaves its memory DC before the DC is deleted. Nothing above this file releases a
// drawing object by hand.
//
// An owner may outlive the platform (a form destroyed when its thread's state goes): it then
// forgets its handle instead of calling a platform that is no longer there.

#include <utility>

#include "platform/platform.h"

namespace vm {

// A bitmap, font or brush: deleted when the owner goes.
class DrawingObject {
public:
    DrawingObject() = default;
    explicit DrawingObject(Handle h) noexcept : handle_(h) {}
    DrawingObject(DrawingObject&& o) noexcept : handle_(std::exchange(o.handle_, 0)) {}
    DrawingObject& operator=(DrawingObject&& o) noexcept {
        if (this != &o) reset(std::exchange(o.handle_, 0));
        return *this;
    }
    DrawingObject(const DrawingObject&) = delete;
    DrawingObject& operator=(const DrawingObject&) = delete;
    ~DrawingObject() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != 0; }
    Handle release() noexcept { return std::exchange(handle_, 0); }
    void reset(Handle h = 0) noexcept;
    // Drops the handle without a platform call: the system already took it back.
    void forget() noexcept { handle_ = 0; }

private:
    Handle handle_ = 0;
};

// A DC the system lends (GetDC): given back with ReleaseDC. Window 0 is the screen.
class WindowDC {
public:
    explicit WindowDC(Handle hwnd = 0);
    WindowDC(WindowDC&& o) noexcept : hwnd_(o.hwnd_), dc_(std::exchange(o.dc_, 0)) {}
    WindowDC& operator=(WindowDC&&) = delete;
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() { reset(); }

    Handle get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != 0; }
    void reset() noexcept;

private:
    Handle hwnd_ = 0;
    Handle dc_ = 0;
};

// A memory DC compatible with the screen: deleted with DeleteDC.
class MemoryDC {
public:
    MemoryDC() = default;
    // Owns a DC the caller made (a display DC, say).
    explicit MemoryDC(Handle dc) noexcept : dc_(dc) {}
    // A new memory DC compatible with the screen (get() is 0 when the system refused one).
    static MemoryDC forScreen();
    MemoryDC(MemoryDC&& o) noexcept : dc_(std::exchange(o.dc_, 0)) {}
    MemoryDC& operator=(MemoryDC&& o) noexcept {
        if (this != &o) {
            reset();
            dc_ = std::exchange(o.dc_, 0);
        }
        return *this;
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() { reset(); }

    Handle get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != 0; }
    void reset() noexcept;
    void forget() noexcept { dc_ = 0; }

private:
    Handle dc_ = 0;
};

// An object selected into a DC for a while: the object it replaced goes back when this goes.
// select() again puts another object in and still restores the first one replaced.
class Selection {
public:
    Selection() = default;
    Selection(Handle dc, Handle object) { select(dc, object); }
    Selection(Selection&& o) noexcept
        : dc_(std::exchange(o.dc_, 0)), replaced_(std::exchange(o.replaced_, 0)) {}
    Selection& operator=(Selection&& o) noexcept {
        if (this != &o) {
            reset();
            dc_ = std::exchange(o.dc_, 0);
            replaced_ = std::exchange(o.replaced_, 0);
        }
        return *this;
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() { reset(); }

    // Selects object into dc (nothing for a 0 object or DC).
    void select(Handle dc, Handle object);
    // Puts the replaced object back now.
    void reset() noexcept;
    // Whether something was selected (and something replaced) and not yet put back.
    bool holds() const noexcept { return dc_ != 0 && replaced_ != 0; }
    void forget() noexcept { dc_ = replaced_ = 0; }

private:
    Handle dc_ = 0;
    Handle replaced_ = 0;
};

// A memory DC with a bitmap of its own selected into it: the drawing surface of a back buffer,
// a picture or a scratch copy.
class Surface {
public:
    Surface() = default;
    // A surface of w x h (at least 1 x 1) in the screen's format: a memory DC's own bitmap can
    // be monochrome. dc() is 0 when the system refused either object.
    static Surface ofScreenFormat(int w, int h);
    // A surface of w x h compatible with dc (the bitmap exactly that size).
    static Surface compatibleWith(Handle dc, int w, int h);
    // A surface of an existing bitmap, whose memory DC is made when openDC() first asks for it.
    static Surface adopting(DrawingObject bitmap);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&& o) noexcept {
        if (this != &o) {
            reset();
            dc_ = std::move(o.dc_);
            bitmap_ = std::move(o.bitmap_);
            selection_ = std::move(o.selection_);
        }
        return *this;
    }
    ~Surface() { reset(); }

    Handle dc() const noexcept { return dc_.get(); }
    Handle bitmap() const noexcept { return bitmap_.get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(bitmap_); }
    // The DC with the bitmap selected, made on first use (0 without a bitmap, or when the system
    // refused the DC or the selection).
    Handle openDC();
    // Puts bitmap in place of the surface's own, which is deleted.
    void replaceBitmap(DrawingObject bitmap);
    // Takes the bitmap out (deselected); the DC goes.
    DrawingObject takeBitmap() noexcept;
    void reset() noexcept;
    // Drops every handle without a platform call: the system already took them back.
    void forget() noexcept {
        selection_.forget();
        bitmap_.forget();
        dc_.forget();
    }

private:
    // Declared in the order they are made; reset() undoes them the other way round.
    MemoryDC dc_;
    DrawingObject bitmap_;
    Selection selection_;
};

// A bitmap of the screen's format (at least 1 x 1).
DrawingObject screenFormatBitmap(int w, int h);

}  // namespace vm
