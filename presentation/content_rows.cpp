#include "presentation/content_rows.h"

namespace vm {

ContentRows::ContentRows(LevelItems items, std::int16_t s, std::int16_t hrow)
    : spacing(s), halfSpacing(vm::halfSpacing(s)), rowHeight(hrow), items_(std::move(items)) {
    std::int32_t t = firstRowTop(s);
    bool first = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!visible(i)) continue;
        if (first) {
            item_ = i;
            t_ = t;
            first = false;
        }
        ++count_;
        t += step(i);
    }
    height = t - halfSpacing;
}

bool ContentRows::visible(std::size_t i) const { return items_.record(i).cMIVisible != VFalse; }

bool ContentRows::isRow(std::size_t i) const {
    const std::int16_t style = items_.record(i).cMIStyle;
    return style == tsMenuCaption || style == tsSubMenu;
}

int ContentRows::step(std::size_t i) const { return rowStep(isRow(i), spacing, halfSpacing, rowHeight); }

LevelRow ContentRows::operator[](std::size_t k) const {
    while (k_ < k) {  // forward: past this row to the next visible item
        t_ += step(item_);
        do ++item_;
        while (!visible(item_));
        ++k_;
    }
    while (k_ > k) {  // back: to the visible item before, and its top
        do --item_;
        while (!visible(item_));
        t_ -= step(item_);
        --k_;
    }
    return rowAtTop(static_cast<std::int16_t>(item_ + 1), t_, isRow(item_), halfSpacing, rowHeight);
}

RowLayout ContentRows::layout() const {
    RowLayout out;
    out.spacing = spacing;
    out.halfSpacing = halfSpacing;
    out.rowHeight = rowHeight;
    out.height = height;
    out.rows.reserve(count_);
    for (std::size_t k = 0; k < count_; ++k) out.rows.push_back((*this)[k]);
    return out;
}

}  // namespace vm
