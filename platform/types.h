// Plain value types and Win32-compatible constants shared by every layer.
// The numbers are the real Win32 values so that the win32 backend passes them straight through.
#pragma once

#include <cstdint>
#include <string>

namespace vm {

// A window, device context, GDI object, image list or hook. 0 means none.
// Win32 handles are pointer-sized; the control itself stores window handles as Long (int32),
// which is lossless for USER and GDI handles on both bitnesses.
using Handle = std::intptr_t;

// COLORREF layout: 0x00BBGGRR.
using Color = std::uint32_t;
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr Color CLR_INVALID = 0xFFFFFFFFu;

struct Point {
    std::int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }  // PtInRect
    bool operator==(const Rect&) const = default;
};

// The common part of two rectangles; right <= left or bottom <= top when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
    return Rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}
inline bool isEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
inline Rect offsetRect(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

struct Size {
    std::int32_t cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

// What GetTextMetrics tells of the font selected in a DC.
struct FontMetrics {
    std::int32_t height = 0, ascent = 0;
};

// Window messages used by the control and the runtime.
namespace msg {
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_ENABLE = 0x000A;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;  // 28
constexpr std::uint32_t WM_MOUSEACTIVATE = 0x0021;  // 33
constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;  // 36
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
constexpr std::uint32_t WM_NCACTIVATE = 0x0086;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_TIMER = 0x0113;  // 275
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;  // 512
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;  // 522: the high word of wParam is the turn, 120 a notch
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;  // 513
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;  // 514
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;  // 516
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;  // 519
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;  // 533
constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_CUST_UNLOAD_MESSAGE = 3806;
}  // namespace msg

// wParam key-state flags of mouse messages.
namespace mk {
constexpr std::uintptr_t MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                         MK_MBUTTON = 0x0010;
}

// Virtual-key codes the control names.
namespace vk {
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_BACK = 0x08, VK_TAB = 0x09,
              VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B,
              VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
              VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70,
              VK_F5 = 0x74;
}

// SetWindowPos.
namespace swp {
constexpr std::uint32_t SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010,
                        SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080;
constexpr Handle HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = -1, HWND_NOTOPMOST = -2;
}

// ShowWindow.
namespace sw {
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_SHOWNA = 8;
}

// DrawText formats.
namespace dt {
constexpr std::uint32_t DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_SINGLELINE = 0x20,
                        DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000,
                        DT_WORD_ELLIPSIS = 0x40000;
}

// Raster operations.
namespace rop {
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
}

// Image list draw style.
constexpr std::uint32_t ILD_TRANSPARENT = 1;

// Font character sets.
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2;

// Hook codes.
constexpr int WH_KEYBOARD = 2;
constexpr int HC_ACTION = 0;

// SystemParametersInfo action for the default input language.
constexpr unsigned SPI_GETDEFAULTINPUTLANG = 89;

// MonitorFromPoint / MonitorFromWindow: what to answer when the point or window is on no monitor.
namespace mon {
constexpr std::uint32_t MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2;
}

// Accessibility: window events, object ids, roles and states (oleacc / winuser values).
namespace acc {
constexpr std::uint32_t EVENT_SYSTEM_MENUPOPUPSTART = 0x0006, EVENT_SYSTEM_MENUPOPUPEND = 0x0007,
                        EVENT_OBJECT_FOCUS = 0x8005;
constexpr std::int32_t OBJID_WINDOW = 0, OBJID_CLIENT = -4, CHILDID_SELF = 0;
constexpr std::uint32_t ROLE_SYSTEM_MENUPOPUP = 0x0B, ROLE_SYSTEM_MENUITEM = 0x0C, ROLE_SYSTEM_SEPARATOR = 0x15;
constexpr std::uint32_t STATE_SYSTEM_UNAVAILABLE = 0x1, STATE_SYSTEM_FOCUSED = 0x4, STATE_SYSTEM_CHECKED = 0x10,
                        STATE_SYSTEM_HOTTRACKED = 0x80, STATE_SYSTEM_INVISIBLE = 0x8000, STATE_SYSTEM_OFFSCREEN = 0x10000,
                        STATE_SYSTEM_FOCUSABLE = 0x100000, STATE_SYSTEM_HASPOPUP = 0x40000000;
}  // namespace acc

// System colour indices (the low byte of an OLE_COLOR with the top bit set).
constexpr int COLOR_WINDOWTEXT = 8, COLOR_GRAYTEXT = 17, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
              COLOR_BTNFACE = 15, COLOR_WINDOW = 5, COLOR_MENU = 4, COLOR_MENUTEXT = 7, COLOR_HIGHLIGHT = 13,
              COLOR_HIGHLIGHTTEXT = 14;

}  // namespace vm
