/*
 * Draws a fixed list of rows as a flat popup menu in a window of its own. The constructor works
 * out the height from the rows and creates the window, show() puts it on top without activating
 * it, and WM_PAINT draws the picture afresh from the rows. paint() walks the rows with the same
 * heights the constructor added up, so a change to one has to be made in the other.
 */
#include "examples/demo/menu_picture.h"

namespace vm::demo {

namespace {
constexpr int kRowHeight = 22, kSeparatorHeight = 7, kIconColumn = 24, kWidth = 190;
constexpr Color kBorder = rgb(0, 45, 150), kIconBack = rgb(196, 218, 250), kBack = rgb(252, 252, 249),
                kHighlight = rgb(255, 238, 194), kHighlightBorder = rgb(0, 0, 128), kText = rgb(0, 0, 0),
                kSeparator = rgb(106, 140, 203);
}  // namespace

MenuPicture::MenuPicture(Platform& p, Handle owner, Point topLeft, std::vector<MenuRow> rows, int highlighted)
    : p_(p), rows_(std::move(rows)), highlighted_(highlighted) {
    // The 4 is 2 pixels above the first row, where paint() starts, and 2 below the last; two text
    // rows and a separator give 4 + 22 + 22 + 7 = 55.
    int h = 4;
    for (const MenuRow& r : rows_) h += r.separator ? kSeparatorHeight : kRowHeight;
    rect_ = Rect{topLeft.x, topLeft.y, topLeft.x + kWidth, topLeft.y + h};
    WindowDesc d;
    d.parent = owner;
    d.topmost = true;
    d.rect = rect_;
    d.proc = [this](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) paint();
        if (m == msg::WM_ERASEBKGND) return 1;
        if (m == msg::WM_MOUSEACTIVATE) return 3;  // MA_NOACTIVATE: a click leaves the host active
        return 0;
    };
    hwnd_ = p_.CreateWindowV(d);
}

MenuPicture::~MenuPicture() {
    if (hwnd_ && p_.IsWindow(hwnd_)) p_.DestroyWindow(hwnd_);
}

void MenuPicture::show() {
    p_.SetWindowPos(hwnd_, swp::HWND_TOPMOST, rect_.left, rect_.top, rect_.width(), rect_.height(),
                    swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    // Has the pending WM_PAINT handled now, not when the message loop next runs.
    p_.UpdateWindow(hwnd_);
}

void MenuPicture::paint() {
    Handle dc = p_.GetDC(hwnd_);
    if (!dc) return;
    const int w = rect_.width(), h = rect_.height();
    p_.FillSolidRect(dc, Rect{0, 0, w, h}, kBack);
    p_.FillSolidRect(dc, Rect{1, 1, 1 + kIconColumn, h - 1}, kIconBack);
    Handle font = p_.CreateFont(FontDesc{});
    Handle old = p_.SelectObject(dc, font);
    p_.SetBkModeTransparent(dc);
    p_.SetTextColor(dc, kText);
    int y = 2;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const MenuRow& r = rows_[i];
        if (r.separator) {
            p_.DrawLine(dc, kIconColumn + 8, y + 3, w - 2, y + 3, kSeparator);
            y += kSeparatorHeight;
            continue;
        }
        // An index outside the rows, such as -1, highlights nothing, and a separator never gets
        // here. The second fill is one pixel smaller on each side, which leaves the first showing
        // as a frame.
        if (static_cast<int>(i) == highlighted_) {
            p_.FillSolidRect(dc, Rect{2, y, w - 2, y + kRowHeight}, kHighlightBorder);
            p_.FillSolidRect(dc, Rect{3, y + 1, w - 3, y + kRowHeight - 1}, kHighlight);
        }
        Rect text{kIconColumn + 10, y, w - 12, y + kRowHeight};
        p_.DrawTextW(dc, r.caption, text, dt::DT_LEFT | dt::DT_VCENTER | dt::DT_SINGLELINE);
        if (!r.hotKey.empty()) {
            Rect keys = text;
            p_.DrawTextW(dc, r.hotKey, keys, dt::DT_RIGHT | dt::DT_VCENTER | dt::DT_SINGLELINE | dt::DT_NOPREFIX);
        }
        y += kRowHeight;
    }
    // The border last, over the row highlight.
    p_.DrawLine(dc, 0, 0, w - 1, 0, kBorder);
    p_.DrawLine(dc, w - 1, 0, w - 1, h - 1, kBorder);
    p_.DrawLine(dc, w - 1, h - 1, 0, h - 1, kBorder);
    p_.DrawLine(dc, 0, h - 1, 0, 0, kBorder);
    p_.SelectObject(dc, old);
    p_.DeleteObject(font);
    p_.ReleaseDC(hwnd_, dc);
    ++paints_;
}

}  // namespace vm::demo
