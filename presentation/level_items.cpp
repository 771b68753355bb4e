/*
 * Converts between stored menu records and the painters' item view, and builds the LevelItems that
 * hold a record by shared pointer. Stored items are read from index 1, while LevelItems and the
 * vectors count from 0. Both constructors that take items get their size from shownCount, which
 * bounds later indexing.
 */
#include "presentation/level_items.h"

#include <algorithm>

namespace vm {

namespace {

// A negative count becomes 0, and the list's length caps it: count 5 with 4 slots gives 3. The
// empty test keeps size() - 1 from wrapping.
std::size_t shownCount(const tMenuInfo& menu) {
    const auto count = static_cast<std::size_t>(std::max<std::int16_t>(menu.cMMenuItemsCount, 0));
    return std::min(count, menu.cMMenuItems.empty() ? 0 : menu.cMMenuItems.size() - 1);
}

// One shared empty record stands in for null, so LevelItems can dereference menu_ unchecked.
std::shared_ptr<const tMenuInfo> noMenu() {
    static const auto none = std::make_shared<const tMenuInfo>();
    return none;
}

}  // namespace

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
    const std::size_t n = shownCount(menu);
    out.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) out.push_back(paintItemOf(menu.cMMenuItems[i]));
    return out;
}

LevelItems::LevelItems() : menu_(noMenu()) {}

LevelItems::LevelItems(std::shared_ptr<const tMenuInfo> menu) : menu_(menu ? std::move(menu) : noMenu()) {
    size_ = shownCount(*menu_);
}

LevelItems::LevelItems(const std::vector<PaintItem>& items) : fromPaintItems_(true) {
    auto menu = std::make_shared<tMenuInfo>();
    for (const PaintItem& p : items) {
        tMenuItemInfo it;
        it.cMICaption = p.caption;
        it.cMIHotKey = p.hotKey;
        it.cMIVisible = toVBool(p.visible);
        it.cMIEnabled = toVBool(p.enabled);
        it.cMIChecked = toVBool(p.checked);
        it.cMIStyle = p.style;
        it.cMIIconIndex = p.iconIndex;
        it.cMIIconDisabledIndex = p.iconDisabledIndex;
        it.cMIIconHoverIndex = p.iconHoverIndex;
        it.cMIForeColor = p.foreColor;
        menu->cMMenuItems.push_back(std::move(it));
    }
    // Clamped before narrowing: 40000 items give 32767, where a bare cast would give -25536, which
    // shownCount treats as none.
    menu->cMMenuItemsCount = static_cast<std::int16_t>(std::min<std::size_t>(items.size(), 32767));
    // Must precede the move below, which leaves menu null.
    size_ = shownCount(*menu);
    menu_ = std::move(menu);
}

}  // namespace vm
