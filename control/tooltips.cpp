// The control's one tooltip window, built by ToolTipHost with the control's tooltip properties.
#include "control/velmora30.h"

namespace vm {

// The properties may have changed since the last tooltip: the host reads them at every display.
void Velmora30::syncToolTipHost() {
    tip_.m_ToolTipBackColor = m_ToolTipBackColor;
    tip_.m_ToolTipForeColor = m_ToolTipForeColor;
    tip_.m_ToolTipBorderColor = m_ToolTipBorderColor;
    tip_.m_ToolTipFont = m_ToolTipFont;
    tip_.m_TwipsPerPixelX = TwipsPerPixelX();
    tip_.m_TwipsPerPixelY = TwipsPerPixelY();
}

bool Velmora30::ShowToolTip(const std::u16string& text, std::int32_t x, std::int32_t y) {
    syncToolTipHost();
    return tip_.ShowToolTip(text, x, y);  // false while a tooltip window is up
}

bool Velmora30::showToolTipFor(Handle forLevel, const std::u16string& text) {
    syncToolTipHost();
    return tip_.showFor(forLevel, text);
}

void Velmora30::ClearToolTip() { tip_.ClearToolTip(); }

}  // namespace vm
