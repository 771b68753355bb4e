// A stand-in popup for the demo: a borderless topmost window shown without activation and painted
// like a flat menu (border, icon column, rows of text, one highlighted row). The control replaces
// it; the host and the screenshot stay.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vm::demo {

struct MenuRow {
    std::u16string caption;   // "&" marks the mnemonic
    std::u16string hotKey;    // right-aligned, may be empty
    bool separator = false;
};

class MenuPicture {
public:
    MenuPicture(Platform& p, Handle owner, Point topLeft, std::vector<MenuRow> rows, int highlighted);
    ~MenuPicture();
    MenuPicture(const MenuPicture&) = delete;
    MenuPicture& operator=(const MenuPicture&) = delete;

    Handle hwnd() const { return hwnd_; }
    int paints() const { return paints_; }
    void show();  // topmost, no activation

private:
    void paint();
    Platform& p_;
    Handle hwnd_ = 0;
    std::vector<MenuRow> rows_;
    int highlighted_;
    int paints_ = 0;
    Rect rect_;
};

}  // namespace vm::demo
