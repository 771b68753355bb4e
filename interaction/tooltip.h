// The control's one tooltip window: frmToolTip (a bordered label on the system tooltip colour)
// built anew for every display, placed one tooltip height below the point it is given, shown
// topmost without activation, and unloaded by ClearToolTip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/font.h"
#include "runtime/form.h"

namespace vm {

class frmToolTip : public Form {
public:
    frmToolTip();
    Shape Shape1{*this};
    Label txtToolTip{*this};
};

// The control's tooltip fields and routines; the control holds one and sets the fields from its
// properties.
struct ToolTipHost {
    std::shared_ptr<frmToolTip> m_ToolTipForm;
    OleColor m_ToolTipBackColor = 0x80000018u;
    OleColor m_ToolTipForeColor = 0;
    OleColor m_ToolTipBorderColor = 0;
    FontRef m_ToolTipFont;  // none: the label keeps its designed "Tahoma" 9
    float m_TwipsPerPixelX = 15, m_TwipsPerPixelY = 15;

    // Left edge at screen pixel x, top one tooltip height below screen pixel y; -1 for either
    // means the cursor. False when a tooltip is already up, the text is empty or building failed.
    bool ShowToolTip(const std::u16string& text, std::int32_t x, std::int32_t y);
    bool ShowToolTipAtCursor(const std::u16string& text) { return ShowToolTip(text, -1, -1); }
    void ClearToolTip();

    // At the cursor, on behalf of the level forLevel, so that the tooltip cannot outlive it.
    bool showFor(Handle forLevel, const std::u16string& text);
    // Only the tooltip forLevel put up goes: a level closing must not take another's tooltip.
    void clearOf(Handle forLevel);

private:
    Handle shownFor_ = 0;  // the level the shown tooltip belongs to; 0 for none
};

}  // namespace vm
