// The arithmetic that sizes a menu level: row spacing, running height and window size.
// Every fraction becomes an integer by rounding half to even; heights are 16-bit Integers
// whose overflow raises 6 "Overflow" and so ends the building of the level.
#pragma once

#include <cstdint>
#include <vector>

namespace vm {

// Half-spacing above a row, also the unit of separator height: round((S - 1) / 2 + 1).
std::int16_t HalfSpacing(std::int16_t spacing);
// Text top of the first row: round((S - 7) / 2 + 6).
std::int16_t FirstRowTop(std::int16_t spacing);
// The larger of the text height and the icon height (the icon wins a tie).
std::int16_t RowHeight(std::int32_t textHeight, std::int16_t imageHeight);
// m_ImageWidth + 8, but at least 24.
std::int16_t IconColumnWidth(std::int16_t imageWidth);

struct SizingRow {
    bool visible = true;
    bool isRow = true;  // caption or sub-menu item; false for a separator
};

// Client height of a level: T0, plus Hrow + S per visible row and D - 2 per visible
// separator, minus D; 4 more with shadows for the bottom shadow.
std::int16_t LevelHeight(const std::vector<SizingRow>& items, std::int16_t spacing, std::int16_t rowHeight,
                         bool shadows);

// Client width before the 1.15 factor: C + round(Wmax + Warrow) + 12, 3 more with shadows.
std::int32_t LevelWidth(std::int16_t iconColumnWidth, std::int32_t widestText, float arrowWidth, bool shadows);

// The window's size in twips: the width with the 15 % of free row end, in double precision;
// the height multiplied as 16-bit Integers (above 32767 twips it overflows).
std::int32_t LevelWidthTwips(std::int32_t levelWidth, std::int16_t twipsPerPixelX);
std::int16_t LevelHeightTwips(std::int16_t levelHeight, std::int16_t twipsPerPixelY);

}  // namespace vm
