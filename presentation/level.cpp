#include <algorithm>

#include "presentation/level.h"

namespace vm {

PaintItem paintItemOf(const tMenuItemInfo& it) {
    PaintItem p;
    p.caption = it.cMICaption;
    p.hotKey = it.cMIHotKey;
    p.visible = it.cMIVisible != VFalse;
    p.enabled = it.cMIEnabled != VFalse;
    p.checked = it.cMIChecked != VFalse;
    p.style = it.cMIStyle;
    p.iconIndex = it.cMIIconIndex;
    p.iconDisabledIndex = it.cMIIconDisabledIndex;
    p.iconHoverIndex = it.cMIIconHoverIndex;
    p.foreColor = it.cMIForeColor;
    return p;
}

std::vector<PaintItem> paintItemsOf(const tMenuInfo& menu) {
    std::vector<PaintItem> out;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int16_t>(menu.cMMenuItemsCount, 0)),
                                                menu.cMMenuItems.empty() ? 0 : menu.cMMenuItems.size() - 1);
    out.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) out.push_back(paintItemOf(menu.cMMenuItems[i]));
    return out;
}

std::vector<SizingRow> sizingRowsOf(const std::vector<PaintItem>& items) {
    std::vector<SizingRow> rows;
    rows.reserve(items.size());
    for (const PaintItem& it : items)
        rows.push_back(SizingRow{it.visible, it.style == tsMenuCaption || it.style == tsSubMenu});
    return rows;
}

}  // namespace vm
