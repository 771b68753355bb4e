// A captioned host window that holds activation and focus, as an application's main form does.
// Demos put their popups over it; the window paints a plain background and a few lines of text.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vm::demo {

class Host {
public:
    Host(Platform& p, Rect rect, std::u16string title);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Handle hwnd() const { return hwnd_; }
    bool alive() { return hwnd_ && p_.IsWindow(hwnd_); }
    // Brings the host to the front with the keyboard focus; true once the system agrees.
    bool activate(int boundMs);
    void setLines(std::vector<std::string> lines);

private:
    void paint();
    Platform& p_;
    Handle hwnd_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace vm::demo
