// The in-memory objects of the offscreen desktop: windows, surfaces, device contexts, GDI objects,
// image lists, timers and hooks. Internal to platform/offscreen; tests use OffscreenPlatform's API.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vm::offscreen {

// 32-bit pixels stored as COLORREF values (0x00BBGGRR), top row first.
struct Surface {
    int width = 0, height = 0;
    bool monochrome = false;  // the 1x1 stock bitmap of a fresh memory DC and bitmaps compatible with it
    std::vector<Color> pixels;

    Surface() = default;
    Surface(int w, int h, Color fill = 0) { resize(w, h, fill); }
    void resize(int w, int h, Color fill = 0);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Color get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void set(int x, int y, Color c);  // snaps to black or white on a monochrome surface
    // Moves the pixels of from that lie inside clip by dx, dy; only pixels inside clip change.
    void scroll(int dx, int dy, const Rect& from, const Rect& clip);
};

// Nearest of black and white, as GDI maps colours into a monochrome bitmap.
Color toMonochrome(Color c);

struct ObserverEntry {
    std::uintptr_t id = 0;
    MessageObserver fn;
    bool removed = false;  // set by RemoveMessageObserver and by the window's end
};

struct WindowObj {
    Handle handle = 0;
    WindowDesc::Kind kind = WindowDesc::Kind::Popup;
    Handle parent = 0;  // parent for children, owner for popups
    bool topmost = false, visible = false, enabled = true, captioned = false, toolWindow = true;
    bool destroying = false;
    Rect rect;  // screen rectangle for top-level windows, parent-client rectangle for children
    std::u16string title;
    WindowProc proc;
    std::vector<std::shared_ptr<ObserverEntry>> observers;  // in the order added
    std::map<std::u16string, std::intptr_t> props;
    Surface surface;  // the client area
    bool needsPaint = false;
    // With needsPaint: the part of the client area pending; empty means all of it.
    Rect dirty;
    // While WM_PAINT is being handled: the part it is for (empty: all).
    bool painting = false;
    Rect paintRect;
};

enum class ObjKind { Bitmap, Font, Palette };

struct FontObj {
    FontDesc desc;
};

struct GdiObj {
    Handle handle = 0;
    ObjKind kind = ObjKind::Bitmap;
    std::shared_ptr<Surface> bitmap;  // Bitmap
    FontObj font;                     // Font
    bool stock = false;               // stock objects survive DeleteObject
    Handle selectedInto = 0;          // a bitmap is selected into at most one DC
};

enum class DcKind { Memory, Window, Screen, Display };

struct DcObj {
    Handle handle = 0;
    DcKind kind = DcKind::Memory;
    Handle hwnd = 0;  // Window DCs
    Handle bitmap = 0, font = 0, palette = 0;
    Color textColor = 0;
    Color bkColor = 0xFFFFFF;
    bool transparent = false;
};

struct ImageListObj {
    int width = 0, height = 0;
    struct Image {
        std::vector<Color> pixels;
        std::vector<bool> mask;  // true = transparent
    };
    std::vector<Image> images;
};

struct TimerObj {
    Handle hwnd = 0;
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;  // virtual time of the next WM_TIMER
    std::uint64_t serial = 0;
};

struct HookObj {
    Handle handle = 0;
    HookProc proc;
    bool removed = false;
};

struct QueuedMessage {
    Handle hwnd;
    std::uint32_t msg;
    std::uintptr_t w;
    std::intptr_t l;
};

}  // namespace vm::offscreen
