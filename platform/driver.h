// Input and time for tests and demos, on either backend: the offscreen desktop injects events into
// its own queue and advances a virtual clock; the win32 backend uses SendInput and waits on the real
// clock while pumping messages. Tests written against this run unchanged on both.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace vm {

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // Pointer, in screen pixels; messages are dispatched before the call returns.
    virtual void MoveMouse(int x, int y) = 0;
    virtual void PressButton(int vkButton) = 0;    // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
    virtual void ReleaseButton(int vkButton) = 0;
    // A wheel turn where the pointer is (120 a notch, positive away from the user). As on Windows,
    // WM_MOUSEWHEEL goes to the focus window, not to the window under the pointer.
    virtual void TurnWheel(int delta) = 0;
    // Keys go through the thread keyboard hook chain to the focused window.
    virtual void KeyDown(int vkey) = 0;
    virtual void KeyUp(int vkey) = 0;
    void TapKey(int vkey) { KeyDown(vkey); KeyUp(vkey); }
    // Let time pass while dispatching messages (timers fire). Offscreen: virtual, exact.
    virtual void Advance(std::uint32_t ms) = 0;
    // Dispatch until done() or the bound passes; true when done().
    virtual bool WaitFor(const std::function<bool()>& done, std::uint32_t boundMs) = 0;
};

// Each backend provides its own (defined in platform/offscreen or platform/win32).
std::unique_ptr<Platform> createBackend();                    // offscreen on native builds, win32 on Windows
std::unique_ptr<InputDriver> createInputDriver(Platform& p);  // the matching driver

}  // namespace vm
