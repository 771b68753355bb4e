// Picking the colour theme from the Windows XP colour scheme in use.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vm {

// Module-wide per UI thread: the system is Windows XP (5.1) or later. Set by the control's
// start-up and never set back to False.
bool& IsXPOrLater();

// The theme (0 XPBlue, 1 XPSilver, 2 XPOlive) matching the stock colour scheme of the XP visual
// style, or current when no such scheme is in use, on older systems, or when any theme call
// fails. Never raises.
std::int16_t DetectTheme(std::int16_t current, Handle hWnd);
// The same detection without a current theme: -1 when no stock scheme is found.
std::int16_t detectedTheme(Handle hWnd);

}  // namespace vm
