/*
 * Turns text and icon measurements into the pixel layout and window size of a menu level.
 * layOutRows carries one running top down the visible items, taking bands from rowAtTop and
 * advances from rowStep; its height and the result of levelWidth are what the twip conversions
 * scale. Nothing is shared between calls.
 */
#include "presentation/sizing.h"

#include "runtime/automation.h"

namespace vm {

// Ties go to the even integer: spacing 9 gives 5, 4 gives 2.5 and so 2, 6 gives 3.5 and so 4.
std::int16_t halfSpacing(std::int16_t s) { return checkedInt16(static_cast<std::int64_t>(roundHalfEven((s - 1) / 2.0 + 1))); }

std::int16_t firstRowTop(std::int16_t s) { return checkedInt16(static_cast<std::int64_t>(roundHalfEven((s - 7) / 2.0 + 6))); }

std::int16_t rowHeight(std::int32_t textHeight, std::int16_t imageHeight) {
    return textHeight > imageHeight ? checkedInt16(textHeight) : imageHeight;
}

std::int16_t iconColumnWidth(std::int16_t imageWidth, const LookMetrics& m) {
    std::int16_t c = addInt16(imageWidth, checkedInt16(m.iconColumnPad()));
    const std::int16_t least = checkedInt16(m.iconColumnMin());
    return c < least ? least : c;
}

const LevelRow* RowLayout::find(std::int16_t item) const {
    for (const LevelRow& r : rows)
        if (r.item == item) return &r;
    return nullptr;
}

LevelRow rowAtTop(std::int16_t item, int t, bool isRow, std::int16_t d, std::int16_t hrow) {
    LevelRow r;
    r.item = item;
    r.textTop = t;
    r.top = t - d;
    if (isRow) {
        // With t = 7, D = 5, S = 9 and Hrow = 16 the band is 2..28, and the next one starts at 7 +
        // 25 - 5 = 27, so the two share rows 27 and 28.
        r.bottom = t + hrow + d;
    } else {
        r.separator = true;
        // The next top is t + (D - 2) - D = t - 2, so the following band starts right below this
        // one.
        r.bottom = t - 3;
    }
    return r;
}

int rowStep(bool isRow, std::int16_t s, std::int16_t d, std::int16_t hrow) { return isRow ? hrow + s : d - 2; }

RowLayout layOutRows(const std::vector<SizingRow>& items, std::int16_t s, std::int16_t hrow) {
    RowLayout out;
    out.spacing = s;
    out.rowHeight = hrow;
    const std::int16_t d = out.halfSpacing = halfSpacing(s);
    std::int32_t t = firstRowTop(s);
    std::int16_t index = 0;
    out.rows.reserve(items.size());
    for (const SizingRow& it : items) {
        // Counted before the visibility test, so hidden items keep their numbers.
        ++index;
        if (!it.visible) continue;
        out.rows.push_back(rowAtTop(index, t, it.isRow, d, hrow));
        t += rowStep(it.isRow, s, d, hrow);
    }
    // With no visible item, spacing 9 still leaves 7 - 5 = 2.
    out.height = t - d;
    return out;
}

std::int32_t levelHeight(std::int32_t contentHeight, bool shadows, const LookMetrics& m) {
    return shadows ? contentHeight + m.shadowBelow() : contentHeight;
}

std::int32_t levelHeight(const RowLayout& rows, bool shadows, const LookMetrics& m) {
    return levelHeight(rows.height, shadows, m);
}

std::int32_t levelHeight(const std::vector<SizingRow>& items, std::int16_t s, std::int16_t hrow, bool shadows) {
    return levelHeight(layOutRows(items, s, hrow), shadows);
}

std::int32_t levelWidth(std::int16_t c, std::int32_t widestText, float arrowWidth, bool shadows, const LookMetrics& m) {
    // Rounded before the column is added: 112.5 gives 112, while an odd column of 25 added first
    // would turn the tie to 138 instead of 137.
    const auto wc = static_cast<std::int32_t>(roundHalfEven(static_cast<double>(widestText) + arrowWidth));
    return c + wc + m.captionInset() + (shadows ? m.shadow() : 0);
}

std::int32_t levelWidthTwips(std::int32_t w, double tppX) {
    return static_cast<std::int32_t>(roundHalfEven(static_cast<double>(w) * 1.15 * tppX));
}

double levelHeightTwips(std::int32_t h, double tppY) { return h * tppY; }

}  // namespace vm
