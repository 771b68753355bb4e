#include "presentation/scroll_shift.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vm {

namespace {

bool spanEmpty(const RowSpan& s) { return s.bottom <= s.top; }
bool meet(const RowSpan& a, const RowSpan& b) { return a.top < b.bottom && b.top < a.bottom; }

// Sorted by top, overlapping or touching spans joined, empty ones dropped.
std::vector<RowSpan> joined(std::vector<RowSpan> spans) {
    spans.erase(std::remove_if(spans.begin(), spans.end(), spanEmpty), spans.end());
    std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) { return a.top < b.top; });
    std::vector<RowSpan> out;
    for (const RowSpan& s : spans) {
        if (!out.empty() && s.top <= out.back().bottom)
            out.back().bottom = std::max(out.back().bottom, s.bottom);
        else
            out.push_back(s);
    }
    return out;
}

// The backdrop's rows of the band, numbered so that neighbouring rows alike share a number: a row
// moved onto one of another number shows a different backdrop and is drawn again.
const std::vector<int>& backdropRuns(LevelScrollView& v, int right) {
    const int top = shownRowsTop(v), rows = shownRowsBottom(v) - top + 1;
    if (static_cast<int>(v.backdropRuns.size()) == rows) return v.backdropRuns;
    const int width = right + 1;
    std::vector<Color> px;
    const bool read = platform().ReadPixels(v.backdrop.dc(), Rect{0, top, width, top + rows}, px) &&
                      px.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(rows, 0));
    v.backdropRuns.assign(static_cast<std::size_t>(std::max(rows, 0)), 0);
    int run = 0;
    for (int y = 1; y < rows; ++y) {
        const auto row = px.begin() + static_cast<std::ptrdiff_t>(y) * width;
        if (!read || !std::equal(row, row + width, row - width)) ++run;
        v.backdropRuns[static_cast<std::size_t>(y)] = run;
    }
    return v.backdropRuns;
}

// Whether the top (or bottom) area shows its arrow greyed with these rows shown.
bool topGreyed(const LevelScrollView& v, const RowLayout& shown) {
    return shown.rows.empty() || shown.rows.front().item == v.content->front().item;
}
bool bottomGreyed(const LevelScrollView& v, const RowLayout& shown) {
    return shown.rows.empty() || shown.rows.back().item == v.content->back().item;
}

}  // namespace

bool shiftScrolledLevel(MenuCanvas& w, const LevelLook& look, const LevelItems& items,
                        LevelScrollView& v, const RowLayout& before, std::vector<Rect>& drawn) {
    drawn.clear();
    if (!v.backdrop.dc() || !look.rows || !v.content || v.content->empty()) return false;
    const RowLayout& after = *look.rows;
    // The band holds pixel rows top .. bottom - 1; the areas lie just above and below it.
    const int top = shownRowsTop(v), bottom = shownRowsBottom(v) + 1, a = v.areaHeight;
    int dy = 0;
    bool shared = false;
    for (const LevelRow& r : after.rows)
        if (const LevelRow* o = before.find(r.item)) {
            dy = r.top - o->top;
            shared = true;
            break;
        }
    if (!shared || dy == 0 || 2 * std::abs(dy) > bottom - top) return false;

    std::vector<RowSpan> was, now;
    if (!itemRowSpans(w, look, items, before, was) || !itemRowSpans(w, look, items, after, now)) return false;
    // Painting that reached past the areas would stay there, where nothing covers it again.
    for (const auto* spans : {&was, &now})
        for (const RowSpan& s : *spans)
            if (!spanEmpty(s) && (s.top < top - a || s.bottom > bottom + a)) return false;

    // What differs after the move: the rows it uncovers, where rows went out or came in or are
    // placed otherwise (a half pixel rounds to the even side, so an odd step can move a part by one
    // against its row), and rows onto which a backdrop row of another kind moved.
    std::vector<RowSpan> dirty{dy < 0 ? RowSpan{bottom + dy, bottom} : RowSpan{top, top + dy}};
    auto indexIn = [](const RowLayout& rows, std::int16_t item) {
        std::size_t k = 0;
        while (k < rows.rows.size() && rows.rows[k].item != item) ++k;
        return k;
    };
    for (std::size_t k = 0; k < before.rows.size(); ++k) {
        const std::size_t j = indexIn(after, before.rows[k].item);
        if (j == after.rows.size() || now[j].places != was[k].places)
            dirty.push_back(RowSpan{was[k].top + dy, was[k].bottom + dy});
    }
    for (std::size_t k = 0; k < after.rows.size(); ++k) {
        const std::size_t j = indexIn(before, after.rows[k].item);
        if (j == before.rows.size() || was[j].places != now[k].places) dirty.push_back(now[k]);
    }
    const int right = BorderRight(look, w.ScaleWidth());
    const std::vector<int>& runs = backdropRuns(v, right);
    for (int y = top; y < bottom; ++y) {
        const int from = y - dy;
        if (from >= top && from < bottom && runs[static_cast<std::size_t>(y - top)] != runs[static_cast<std::size_t>(from - top)])
            dirty.push_back(RowSpan{y, y + 1});
    }
    for (RowSpan& s : dirty) s = RowSpan{std::max(s.top, top), std::min(s.bottom, bottom)};

    // Each zone drawn again ends where no row's painting crosses its edge, so the rows painted in
    // it draw nothing outside it and every row that draws inside it is painted, in order.
    std::vector<RowSpan> zones = joined(dirty);
    for (bool grew = true; grew;) {
        grew = false;
        for (RowSpan& z : zones)
            for (const RowSpan& s : now) {
                if (spanEmpty(s)) continue;
                if (s.top < z.top && s.bottom > z.top) z.top = s.top, grew = true;
                if (s.top < z.bottom && s.bottom > z.bottom) z.bottom = s.bottom, grew = true;
            }
        zones = joined(zones);
    }
    auto painted = std::make_shared<RowLayout>(after);
    painted->rows.clear();
    bool spillUp = false, spillDown = false;
    for (std::size_t k = 0; k < after.rows.size(); ++k)
        for (const RowSpan& z : zones)
            if (meet(now[k], z)) {
                painted->rows.push_back(after.rows[k]);
                spillUp |= now[k].top < top;
                spillDown |= now[k].bottom > bottom;
                break;
            }

    Platform& p = platform();
    w.ScrollImage(Rect{0, top, right + 1, bottom}, dy);
    std::vector<Rect> parts;
    for (RowSpan& z : zones) {
        z = RowSpan{std::max(z.top, top), std::min(z.bottom, bottom)};
        if (spanEmpty(z)) continue;
        p.BitBlt(w.hDC(), 0, z.top, right + 1, z.bottom - z.top, v.backdrop.dc(), 0, z.top, rop::SRCCOPY);
        parts.push_back(Rect{0, z.top, right + 1, z.bottom});
    }
    if (!painted->rows.empty()) {
        LevelLook part = look;
        part.rows = painted;
        PaintMenuItems(w, part, items);
    }
    // An area is drawn again when its arrow changes or painting spilled onto it.
    if (spillUp || topGreyed(v, before) != topGreyed(v, after))
        parts.push_back(drawScrollArea(w, look, v, ScrollArea::Up));
    if (spillDown || bottomGreyed(v, before) != bottomGreyed(v, after))
        parts.push_back(drawScrollArea(w, look, v, ScrollArea::Down));

    // Touching parts go to the window together; the uncovered rows' part first.
    std::sort(parts.begin(), parts.end(), [](const Rect& x, const Rect& y) { return x.top < y.top; });
    for (const Rect& r : parts) {
        if (!drawn.empty() && r.top <= drawn.back().bottom) {
            Rect& g = drawn.back();
            g = Rect{std::min(g.left, r.left), g.top, std::max(g.right, r.right), std::max(g.bottom, r.bottom)};
        } else {
            drawn.push_back(r);
        }
    }
    if (dy < 0) std::reverse(drawn.begin(), drawn.end());
    return true;
}

}  // namespace vm
