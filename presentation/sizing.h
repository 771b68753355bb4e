// The arithmetic that sizes a menu level: row spacing, running height and window size.
// Every fraction becomes an integer by rounding half to even. Spacing and row heights are
// 16-bit Integers; the running height of a level is a Long, so a level of any length is laid out.
#pragma once

#include <cstdint>
#include <vector>

#include "presentation/metrics.h"

namespace vm {

// Half-spacing above a row, also the unit of separator height: round((S - 1) / 2 + 1).
std::int16_t halfSpacing(std::int16_t spacing);
// Text top of the first row: round((S - 7) / 2 + 6).
std::int16_t firstRowTop(std::int16_t spacing);
// The larger of the text height and the icon height (the icon wins a tie).
std::int16_t rowHeight(std::int32_t textHeight, std::int16_t imageHeight);
// m_ImageWidth + 8, but at least 24 (both scaled to the level's DPI).
std::int16_t iconColumnWidth(std::int16_t imageWidth, const LookMetrics& m = {});

struct SizingRow {
    bool visible = true;
    bool isRow = true;  // caption or sub-menu item; false for a separator
};

// The rows of one visible item. A caption or sub-menu item at running top t owns the band
// top = t - D .. bottom = t + Hrow + D (ends included); its text and icon are placed from t. A
// separator reached at t draws its line from t and owns the rows t - D .. t - 3 (those a band
// above has not taken).
struct LevelRow {
    std::int16_t item = 0;  // 1-based index into the menu's items
    int top = 0, bottom = 0;
    int textTop = 0;        // t
    bool separator = false;
};

// The vertical layout of a level, made once when the level is sized. Painting, hit testing,
// child anchoring and keyboard highlights all read it, so what is painted is what is hit.
struct RowLayout {
    std::int16_t spacing = 9;      // S
    std::int16_t halfSpacing = 5;  // D
    std::int16_t rowHeight = 0;    // Hrow
    std::vector<LevelRow> rows;    // the visible items, top to bottom
    std::int32_t height = 0;       // content height without the shadow: the last running top minus D

    // The row of an item, or null when it is invisible or beyond the last.
    const LevelRow* find(std::int16_t item) const;
    // The hit test: the first row, top to bottom, whose rows hold y and that `takes` accepts, or
    // null. Bands of neighbouring items overlap, so of two the rule takes the upper one wins; each
    // walk (hover, press) passes its own rule for which rows it takes.
    template <class Takes>
    const LevelRow* rowAt(float y, Takes&& takes) const {
        for (const LevelRow& r : rows)
            if (y >= r.top && y <= r.bottom && takes(r)) return &r;
        return nullptr;
    }
};

// The row of a visible item (1-based) whose running top is t, and how far the running top moves
// past it: Hrow + S for a row, D - 2 for a separator. Every layout of a level is made of these.
LevelRow rowAtTop(std::int16_t item, int t, bool isRow, std::int16_t halfSpacing, std::int16_t rowHeight);
int rowStep(bool isRow, std::int16_t spacing, std::int16_t halfSpacing, std::int16_t rowHeight);

// Walks the items (item 1 first) from T0: Hrow + S per visible row, D - 2 per visible separator.
RowLayout layOutRows(const std::vector<SizingRow>& items, std::int16_t spacing, std::int16_t rowHeight);

// Client height of a level: the layout's height, 4 more with shadows for the bottom shadow.
std::int32_t levelHeight(const std::vector<SizingRow>& items, std::int16_t spacing, std::int16_t rowHeight,
                         bool shadows);
std::int32_t levelHeight(const RowLayout& rows, bool shadows, const LookMetrics& m = {});
std::int32_t levelHeight(std::int32_t contentHeight, bool shadows, const LookMetrics& m);

// Client width before the 1.15 factor: C + round(Wmax + Warrow) + 12 (scaled), 3 more with shadows.
std::int32_t levelWidth(std::int16_t iconColumnWidth, std::int32_t widestText, float arrowWidth, bool shadows,
                        const LookMetrics& m = {});

// The window's size in twips: the width with the 15 % of free row end, in double precision;
// the height as a Long (a tall level is no overflow).
std::int32_t levelWidthTwips(std::int32_t levelWidth, double twipsPerPixelX);
double levelHeightTwips(std::int32_t levelHeight, double twipsPerPixelY);

}  // namespace vm
