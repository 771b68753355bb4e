/*
 * Reduces a level's items to the two flags row sizing needs; hidden items keep their entry, so
 * indexes match.
 */
#include "presentation/level.h"

namespace vm {

std::vector<SizingRow> sizingRowsOf(const LevelItems& items) {
    std::vector<SizingRow> rows;
    rows.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const tMenuItemInfo& it = items.record(i);
        rows.push_back(SizingRow{it.cMIVisible != VFalse, takesARow(it.cMIStyle)});
    }
    return rows;
}

}  // namespace vm
