// The instance fields of the control, in declaration order. Other subsystems (sizing, painting,
// menu windows, hooks) read them directly; the public properties are the way hosts change them.
// Values here are those of a just-created instance: empty, 0 or none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/automation.h"
#include "runtime/font.h"
#include "runtime/form.h"
#include "runtime/ole_color.h"
#include "presentation/mem_dc.h"

namespace vm {

struct Velmora30State {
    std::unique_ptr<cMemDC> m_MemDCMargins;  // "MENU_MARGINS_BITMAPS"
    std::unique_ptr<cMemDC> m_MemDCArrows;   // "INFREQARROW_BITMAPS"
    // m_Menus and m_MenuCount live in the MenuStore base of the control.
    FontRef m_DefaultMenuItemFont;
    OleColor m_DefaultMenuItemForeColor = 0;
    OleColor m_DisabledMenuItemForeColor = 0;
    VBool m_Enabled = VFalse;
    VBool m_HighlightInfrequents = VFalse;
    std::int16_t m_IconColumnWidth = 0;  // pixels
    std::int32_t m_ThemeFaceColor = 0;   // RGB, chosen by the background painter
    VBool m_MenuShadows = VFalse;
    std::int16_t m_MenuItemSpacing = 0;  // pixels: the public MenuItemSpacing plus 7
    VBool m_RightToLeft = VFalse;
    std::int32_t m_ToolTipPreTime = 0;   // ms
    std::int32_t m_ToolTipPostTime = 0;  // ms
    OleColor m_ToolTipBackColor = 0;
    OleColor m_ToolTipForeColor = 0;
    OleColor m_ToolTipBorderColor = 0;
    FontRef m_ToolTipFont;
    std::int32_t m_Theme = 0;  // MbThemes, stored unchecked
    VBool m_AutoSelectTheme = VFalse;
    std::int32_t m_VisualStyle = 0;       // MbVisualStyleConstants, stored unchecked
    // m_ToolTipForm is the control's tooltip host's (ToolTipHost), the one holder of the window.
    std::int32_t m_MDIhWndParent = 0;     // the MDI frame of an MDI child host, else 0
    std::int32_t m_hWndParent = 0;        // the host window (the MDI frame for an MDI child host)
    std::int32_t m_hWnd = 0;              // the control's own window
    std::int16_t m_ImageWidth = 0;
    std::int16_t m_ImageHeight = 0;
    Handle m_hIML = 0;  // image list of the item icons, a handle of pointer width; not owned
    std::shared_ptr<AutomationObject> m_ptrVb6ImageList;  // the host's own image-list control, or none
    std::int16_t m_TwipsPerPixelX = 0;
    std::int16_t m_TwipsPerPixelY = 0;
    // m_OpenMenus (its count is m_OpenMenuCount()) and m_hWndLastMenu live in the control's
    // MenuLifetime base.
};

}  // namespace vm
