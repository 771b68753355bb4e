// The system's own popup menu and a bare popup window, the baselines a level is compared with.
// Only system_menu_baseline.cpp includes the Windows headers; this interface does not.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace vm::bench::sys {

// Creates the captioned owner window of the system menu and gives it activation and focus.
bool start();
void stop();
Handle ownerWindow();

// TrackPopupMenuEx (TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NOANIMATION) of a menu with
// these item texts at (x, y) screen pixels. Microseconds from the call until the owner receives
// WM_ENTERIDLE with MSGF_MENU (the menu is painted and idle); EndMenu then closes it. The menu is
// built before the clock starts, as a host builds its menus before it shows one. -1 on failure.
double timeSystemMenu(const std::vector<std::u16string>& texts, int x, int y, Rect* shownRect = nullptr);

// A bare WS_POPUP window of this rectangle: created hidden, shown topmost without activation and
// painted once (BeginPaint, one FillRect, EndPaint). Microseconds until that paint is done.
double timeBarePopup(const Rect& r);

}  // namespace vm::bench::sys
