// The input driver of the offscreen desktop: injects hardware-like input into the desktop's queue
// and dispatches it before returning; time is the desktop's virtual clock.
#pragma once

#include "platform/driver.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm {

class OffscreenDriver : public InputDriver {
public:
    explicit OffscreenDriver(OffscreenPlatform& p) : p_(p) {}
    void MoveMouse(int x, int y) override;
    void PressButton(int vkButton) override;
    void ReleaseButton(int vkButton) override;
    void TurnWheel(int delta) override;
    void KeyDown(int vkey) override;
    void KeyUp(int vkey) override;
    void Advance(std::uint32_t ms) override;
    bool WaitFor(const std::function<bool()>& done, std::uint32_t boundMs) override;
    OffscreenPlatform& desktop() { return p_; }

private:
    OffscreenPlatform& p_;
};

}  // namespace vm
