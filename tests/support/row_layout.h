// Row positions for suites that drive levels with the default spacing (9) and font (13-pixel lines
// on the offscreen desktop), taken from the control's own row layout rather than written out.
#pragma once

#include <cstdint>
#include <vector>

#include "presentation/sizing.h"

namespace vm::test {

// The middle of row `item` of a level whose visible items are `kinds` (true for a row, false for a
// separator); -1 when there is no such row.
inline int rowMidIn(const std::vector<bool>& kinds, int item) {
    std::vector<SizingRow> items;
    for (bool row : kinds) items.push_back(SizingRow{true, row});
    const RowLayout layout = layOutRows(items, 9, 13);
    const LevelRow* r = layout.find(static_cast<std::int16_t>(item));
    return r ? (r->top + r->bottom) / 2 : -1;
}

// Item n of a level whose items are all captions.
inline int rowMid(int n) { return rowMidIn(std::vector<bool>(static_cast<std::size_t>(n), true), n); }

}  // namespace vm::test
