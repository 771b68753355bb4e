/*
 * Opens a captioned window whose procedure sends WM_PAINT to paint(), which fills the client area
 * and writes the stored lines. setLines() swaps the text and invalidates the window, so new lines
 * appear once the next paint message is handled. The procedure holds this object's address, so the
 * object must outlive the window.
 */
#include "examples/demo/host.h"

namespace vm::demo {

Host::Host(Platform& p, Rect rect, std::u16string title) : p_(p) {
    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = rect;
    d.title = std::move(title);
    d.proc = [this](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) paint();
        if (m == msg::WM_ERASEBKGND) return 1;  // paint() covers the whole client area
        return 0;
    };
    hwnd_ = p_.CreateWindowV(d);
}

Host::~Host() {
    // The user may have closed the window already.
    if (alive()) p_.DestroyWindow(hwnd_);
}

bool Host::activate(int boundMs) {
    if (!alive()) return false;
    p_.SetForegroundWindow(hwnd_);
    p_.SetFocus(hwnd_);
    return p_.PumpUntil([&] { return p_.GetActiveWindow() == hwnd_ && p_.GetFocus() == hwnd_; }, boundMs);
}

void Host::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (alive()) p_.InvalidateRect(hwnd_);
}

void Host::paint() {
    Rect client;
    if (!p_.GetClientRect(hwnd_, client)) return;
    Handle dc = p_.GetDC(hwnd_);
    if (!dc) return;
    p_.FillSolidRect(dc, client, rgb(236, 233, 216));
    Handle font = p_.CreateFont(FontDesc{u"Tahoma", 9});
    Handle old = p_.SelectObject(dc, font);
    p_.SetBkModeTransparent(dc);
    p_.SetTextColor(dc, rgb(0, 0, 0));
    int y = 12;
    for (const std::string& line : lines_) {
        p_.TextOutA(dc, 12, y, line);
        y += 18;
    }
    // The old font goes back first, because a font must not be deleted while a DC has it selected.
    p_.SelectObject(dc, old);
    p_.DeleteObject(font);
    p_.ReleaseDC(hwnd_, dc);
}

}  // namespace vm::demo
