// Building one menu level: a new menu window, sized from its items, placed on the screen,
// painted (background, items, shadows), handed its parameters and shown topmost without
// taking activation. The control's side passes the values it holds in ShowLevelState, its look
// built once and handed to the window whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/font.h"
#include "presentation/level.h"
#include "presentation/mem_dc.h"
#include "presentation/menu_window.h"

namespace vm {

// A new control's look: VisualStyle 2, the rest LevelLook's defaults.
inline LevelLook controlLook() {
    LevelLook look;
    look.style = 2;
    return look;
}

struct ShowLevelState {
    // Read from the control.
    FontRef defaultFont;
    // The control's style, theme, icon size, spacing, direction, shadows and image list. Building
    // fills in iconColumnWidth (written back: m_IconColumnWidth is the value of the last level
    // built), placedLeft and the rows, and hands the whole look to the window.
    LevelLook look = controlLook();
    double twipsPerPixelX = 15, twipsPerPixelY = 15;  // exact: 7.5 at 192 DPI
    std::int32_t toolTipPreTime = 1000, toolTipPostTime = 3000;
    Handle hWndControl = 0;
    const cMemDC* margins = nullptr;
    std::function<void()> clearToolTip;  // runs first when a tooltip window exists

    // Written back.
    RGBTriple themeFaceColor;  // m_ThemeFaceColor
};

struct ShowLevelMenu {
    std::int16_t menuIndex = 0;
    std::u16string menuKey;
    // Item 1 first: the menu as it was when the call began, handed on to the window's InitMenu.
    // Host code runs while the level is built (image lists, event handlers) and may change or
    // free the store's record, so the level never refers to the store itself.
    LevelItems items;
};

struct ShowLevelResult {
    Handle hwnd = 0;                  // 0 when building stopped early
    std::shared_ptr<frmMenu> window;  // the window, even when it stayed hidden
};

// The presentation half of the control's fShowSubMenu. X and Y are screen twips in and out. Any
// run-time error ends the routine quietly; a window created before it stays loaded and hidden.
// The menu is taken by value: its items move on to the window.
ShowLevelResult buildLevel(ShowLevelState& st, ShowLevelMenu menu, float& x, float& y, std::int32_t width,
                           std::int16_t levelFlag, Handle hWndParentMenu, const std::u16string& key);

}  // namespace vm
