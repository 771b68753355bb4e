// Every visible item of a level, laid out as layOutRows lays them out, but worked out from the
// items when asked rather than kept: a level taller than its monitor holds its menu's items only
// through the record it shares with the store, whatever their number. Rows are asked for near the
// one asked for last (scrolling moves a row at a time) or near either end, so each answer walks
// from the nearest of those.
#pragma once

#include <cstddef>
#include <cstdint>

#include "presentation/level_items.h"
#include "presentation/sizing.h"

namespace vm {

class ContentRows {
public:
    ContentRows(LevelItems items, std::int16_t spacing, std::int16_t rowHeight);

    std::int16_t spacing = 9;      // S
    std::int16_t halfSpacing = 5;  // D
    std::int16_t rowHeight = 0;    // Hrow
    std::int32_t height = 0;       // as RowLayout::height

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The k-th visible row, k < size().
    LevelRow operator[](std::size_t k) const;
    LevelRow front() const { return (*this)[0]; }
    LevelRow back() const { return (*this)[count_ - 1]; }
    // Every row, for a level short enough to keep them.
    RowLayout layout() const;

private:
    bool visible(std::size_t i) const;
    bool isRow(std::size_t i) const;
    // What the running top moves by past item i.
    int step(std::size_t i) const;

    LevelItems items_;
    std::size_t count_ = 0;
    // A place among the rows: its number among the visible rows, its item (0-based) and text top.
    struct Place {
        std::size_t k = 0, item = 0;
        int t = 0;
    };
    // The first and last rows, known from the walk that counted them, and the row asked for last;
    // each answer walks from the nearest of the three.
    Place first_, last_;
    mutable Place at_;
};

}  // namespace vm
