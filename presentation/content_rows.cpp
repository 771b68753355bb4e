/*
 * Counts a level's visible items and measures their height in one walk, then computes single rows
 * by stepping from a known place. The constructor takes first, last and height from the per-thread
 * cache when it can, and otherwise walks the items and stores the result. Lookups move the mutable
 * at_ even on a const object, so one object must not be read from two threads at once.
 */
#include "presentation/content_rows.h"

#include <map>
#include <tuple>

namespace vm {

namespace {

// What the counting walk found for a content the store's stamp names, at a spacing and row height:
// a long menu shown again is not walked again. Bounded per thread.
struct Walked {
    std::size_t count;
    std::int32_t height;
    std::size_t firstItem, lastItem;
    int firstTop, lastTop;
};
using WalkKey = std::tuple<std::uint64_t, std::size_t, std::int16_t, std::int16_t>;
std::map<WalkKey, Walked>& walked() {
    thread_local std::map<WalkKey, Walked> m;
    return m;
}
constexpr std::size_t kMaxWalked = 64;

}  // namespace

ContentRows::ContentRows(LevelItems items, std::int16_t s, std::int16_t hrow)
    : spacing(s), halfSpacing(vm::halfSpacing(s)), rowHeight(hrow), items_(std::move(items)) {
    const WalkKey key{items_.stamp(), items_.size(), s, hrow};
    // A zero stamp is neither looked up nor stored, so such content is walked each time.
    if (items_.stamp() != 0) {
        if (auto hit = walked().find(key); hit != walked().end()) {
            const Walked& w = hit->second;
            count_ = w.count;
            height = w.height;
            first_ = Place{0, w.firstItem, w.firstTop};
            // An empty level keeps row number 0 here, as 0 - 1 would wrap around.
            last_ = Place{w.count ? w.count - 1 : 0, w.lastItem, w.lastTop};
            at_ = first_;
            return;
        }
    }
    std::int32_t t = firstRowTop(s);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!visible(i)) continue;
        if (count_ == 0) first_ = Place{0, i, t};
        last_ = Place{count_, i, t};
        ++count_;
        t += step(i);
    }
    // t has already moved past the last visible row; hidden items add nothing to it.
    height = t - halfSpacing;
    at_ = first_;
    if (items_.stamp() != 0) {
        // The whole cache is dropped at 64 entries; losing one only costs another walk.
        if (walked().size() >= kMaxWalked) walked().clear();
        walked().emplace(key, Walked{count_, height, first_.item, last_.item, first_.t, last_.t});
    }
}

bool ContentRows::visible(std::size_t i) const { return items_.record(i).cMIVisible != VFalse; }

bool ContentRows::isRow(std::size_t i) const {
    return takesARow(items_.record(i).cMIStyle);
}

int ContentRows::step(std::size_t i) const { return rowStep(isRow(i), spacing, halfSpacing, rowHeight); }

// With 100 rows and at_ on row 50, asking for row 97 starts at row 99 and steps back twice. k must
// be below size(): the loops that skip hidden items have no bounds check of their own.
LevelRow ContentRows::operator[](std::size_t k) const {
    auto distance = [k](const Place& p) { return p.k > k ? p.k - k : k - p.k; };
    if (distance(first_) < distance(at_)) at_ = first_;
    if (distance(last_) < distance(at_)) at_ = last_;
    while (at_.k < k) {  // forward: past this row to the next visible item
        at_.t += step(at_.item);
        do ++at_.item;
        while (!visible(at_.item));
        ++at_.k;
    }
    while (at_.k > k) {  // back: to the visible item before, and its top
        do --at_.item;
        while (!visible(at_.item));
        // Going forward added this earlier item's step, so going back subtracts the same one,
        // after the move.
        at_.t -= step(at_.item);
        --at_.k;
    }
    return rowAtTop(static_cast<std::int16_t>(at_.item + 1), at_.t, isRow(at_.item), halfSpacing, rowHeight);
}

RowLayout ContentRows::layout() const {
    RowLayout out;
    out.spacing = spacing;
    out.halfSpacing = halfSpacing;
    out.rowHeight = rowHeight;
    out.height = height;
    out.rows.reserve(count_);
    // Ascending order keeps each lookup within one visible row of the last, so the loop stays
    // linear.
    for (std::size_t k = 0; k < count_; ++k) out.rows.push_back((*this)[k]);
    return out;
}

}  // namespace vm
