/*
 * Feeds simulated mouse and keyboard input to the desktop, each such call pairing one injection
 * with ProcessPendingMessages, so that the next call meets the effects of the last; time and
 * waiting are handed straight to the desktop.
 */
#include "platform/offscreen/offscreen_driver.h"

namespace vm {

void OffscreenDriver::MoveMouse(int x, int y) {
    p_.injectMouseMove(x, y);
    p_.ProcessPendingMessages();
}

void OffscreenDriver::PressButton(int vkButton) {
    p_.injectButton(vkButton, true);
    p_.ProcessPendingMessages();
}

void OffscreenDriver::ReleaseButton(int vkButton) {
    p_.injectButton(vkButton, false);
    p_.ProcessPendingMessages();
}

void OffscreenDriver::TurnWheel(int delta) {
    p_.injectWheel(delta);
    p_.ProcessPendingMessages();
}

void OffscreenDriver::KeyDown(int vkey) {
    p_.injectKey(vkey, true);
    p_.ProcessPendingMessages();
}

void OffscreenDriver::KeyUp(int vkey) {
    p_.injectKey(vkey, false);
    p_.ProcessPendingMessages();
}

// No dispatch call follows, as advanceTime itself fires the timers that fall due.
void OffscreenDriver::Advance(std::uint32_t ms) { p_.advanceTime(ms); }

bool OffscreenDriver::WaitFor(const std::function<bool()>& done, std::uint32_t boundMs) {
    return p_.PumpUntil(done, static_cast<int>(boundMs));
}

}  // namespace vm
