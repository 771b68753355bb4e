/*
 * Shows a level taller than its monitor as a run of rows between an upper and a lower arrow area.
 * v.first names the first content row shown; shiftFor() and endFrom() turn it into a pixel offset
 * and an end, on which the scroll limits and the shown layout rest. The stepping functions only
 * return a new first row, so the caller has to store it and take fresh rows from shownRows()
 * before repainting. keepBackdrop() must run before rows are painted, since repaintScrolledLevel()
 * copies that image back under them.
 */
#include "presentation/scroll_arrows.h"

#include <algorithm>

#include "runtime/ole_color.h"
#include "presentation/item_paint.h"
#include "presentation/arrow_glyph.h"
#include "presentation/level_colours.h"
#include "presentation/palette.h"
#include "presentation/text.h"

namespace vm {

namespace {

int rnd(double v) { return static_cast<int>(roundHalfEven(v)); }

// The border's bottom row: higher by the bottom shadow.
int bottomEdge(const LevelScrollView& v) { return v.metrics.borderBottom(v.clientHeight, v.shadows); }

// A row whose bottom lies above its top ends at its top here, so it cannot pull the fit test
// upward.
int rowBottom(const LevelRow& r) { return std::max(r.top, r.bottom); }

// Added to content coordinates, this puts row first at shownRowsTop(): with an area of 20 and a
// row at 101, it is 21 - 101 = -80. The index must be valid, so callers rule out empty content
// beforehand.
int shiftFor(const LevelScrollView& v, std::size_t first) {
    return shownRowsTop(v) - (*v.content)[first].top;
}

std::size_t endFrom(const LevelScrollView& v, std::size_t first) {
    const ContentRows& rows = *v.content;
    const int shift = shiftFor(v, first), limit = shownRowsBottom(v);
    std::size_t k = first;
    while (k < rows.size() && rowBottom(rows[k]) + shift <= limit) ++k;
    // A row taller than the space between the areas is still shown alone.
    return k == first && k < rows.size() ? k + 1 : k;
}

}  // namespace

int scrollAreaHeight(std::int16_t spacing, const LookMetrics& m) { return spacing + m.scrollAreaPad(); }

bool levelScrolls(std::int32_t levelHeight, int monitorHeight) { return monitorHeight > 0 && levelHeight > monitorHeight; }

int shownRowsTop(const LevelScrollView& v) { return v.areaHeight + 1; }

// With a client of 600, shadows at 96 DPI and an area of 20, the border row is 596 and the rows
// end at 575; the lower area then fills 576 to 595.
int shownRowsBottom(const LevelScrollView& v) { return bottomEdge(v) - v.areaHeight - 1; }

std::size_t shownRowsEnd(const LevelScrollView& v) {
    if (!v.content || v.content->empty()) return 0;
    return endFrom(v, v.first);
}

std::size_t lastFirstRow(const LevelScrollView& v) {
    if (!v.content || v.content->empty()) return 0;
    // The rows shown from f never end earlier for a later f, so the values of f that show the
    // last row are the ones from some point to the end: walked back from the end, this costs the
    // rows a screen shows, not the rows stored.
    if (v.lastFirst != static_cast<std::size_t>(-1)) return v.lastFirst;
    const std::size_t n = v.content->size();
    // With 30 equal rows and room for 10 this stops at 20, as starting at 19 would end one row
    // short.
    std::size_t f = n - 1;
    while (f > 0 && endFrom(v, f - 1) == n) --f;
    // The cached value holds only while the content, the heights and the shadows stay the same.
    return v.lastFirst = f;
}

std::size_t stepFirstRow(const LevelScrollView& v, int direction) {
    if (!v.content || v.content->empty()) return 0;
    const ContentRows& rows = *v.content;
    const std::size_t last = lastFirstRow(v);
    std::size_t f = std::min(v.first, last);
    if (direction > 0) {
        if (f >= last) return last;
        // Separators are passed over so that a step brings an item to the top: from 3 with a
        // separator at 4, it goes to 5. The limit still wins, even if last is a separator.
        ++f;
        while (f < last && rows[f].separator) ++f;
    } else if (direction < 0) {
        if (f == 0) return 0;
        --f;
        while (f > 0 && rows[f].separator) --f;
    }
    return f;
}

std::size_t firstRowShowing(const LevelScrollView& v, std::int16_t item) {
    if (!v.content) return v.first;
    const ContentRows& rows = *v.content;
    std::size_t k = 0;
    while (k < rows.size() && rows[k].item != item) ++k;
    if (k == rows.size()) return v.first;
    // Above the view the row itself becomes first; below it, the loop moves down just until the
    // row is shown.
    if (k < v.first) return k;
    std::size_t f = v.first;
    const std::size_t last = lastFirstRow(v);
    while (f < last && endFrom(v, f) <= k) ++f;
    return f;
}

std::shared_ptr<const RowLayout> shownRows(const LevelScrollView& v) {
    auto out = std::make_shared<RowLayout>();
    if (!v.content) return out;
    out->spacing = v.content->spacing;
    out->halfSpacing = v.content->halfSpacing;
    out->rowHeight = v.content->rowHeight;
    out->height = shownRowsBottom(v) + 1;
    if (v.content->empty()) return out;
    const int shift = shiftFor(v, v.first);
    const std::size_t end = shownRowsEnd(v);
    for (std::size_t k = v.first; k < end; ++k) {
        // A copy is shifted; the stored content keeps its own coordinates, and item numbers stay
        // as they were.
        LevelRow r = (*v.content)[k];
        r.top += shift;
        r.bottom += shift;
        r.textTop += shift;
        out->rows.push_back(r);
    }
    return out;
}

ScrollArea scrollAreaAt(const LevelScrollView& v, float y) {
    if (y >= 0 && y < static_cast<float>(v.areaHeight + 1)) return ScrollArea::Up;
    const int edge = bottomEdge(v);
    // Starts just past shownRowsBottom() and takes in the border row.
    if (y > static_cast<float>(edge - v.areaHeight - 1) && y <= static_cast<float>(edge)) return ScrollArea::Down;
    return ScrollArea::None;
}

void keepBackdrop(MenuCanvas& w, LevelScrollView& v) {
    Platform& p = platform();
    const int cw = rnd(w.ScaleWidth()), ch = rnd(w.ScaleHeight());
    if (!v.backdrop.dc()) v.backdrop = Surface::compatibleWith(w.hDC(), cw, ch);
    p.BitBlt(v.backdrop.dc(), 0, 0, cw, ch, w.hDC(), 0, 0, rop::SRCCOPY);
    v.backdropRuns.clear();  // numbered again from this backdrop at the next moving scroll
}

Rect drawScrollArea(MenuCanvas& w, const LevelLook& look, const LevelScrollView& v, ScrollArea which) {
    const int right = BorderRight(look, w.ScaleWidth());
    const int edge = bottomEdge(v), a = v.areaHeight;
    const bool up = which == ScrollArea::Up;
    const int top = up ? 1 : edge - a, bottom = up ? a : edge - 1;
    if (which == ScrollArea::None) return Rect{};
    try {
        Platform& p = platform();
        const Handle hdc = w.hDC();
        const Color back = levelBack(look);
        const bool atEnd = up ? v.first == 0 : v.first >= lastFirstRow(v);
        const Selection arrowFont(hdc, w.ArrowFont());
        p.SetBkModeTransparent(hdc);
        // Marlett's "5" points up, "6" down.
        const char glyph = up ? '5' : '6';
        FilledBox(hdc, 1, top, right - 1, bottom, back);
        // Measured after the font is selected, since the extent depends on it.
        const Size s = arrowGlyphExtent(hdc, std::string_view(&glyph, 1));
        p.SetTextColor(hdc, atEnd ? resolveOleColor(kOleGrayText) : levelGlyph(look, false));
        drawArrowGlyph(hdc, (right + 1 - s.cx) / 2, top + (bottom - top + 1 - s.cy) / 2, glyph);
    } catch (const AutomationError&) {
        // An unknown look leaves the area as the background painted it.
    }
    // Right and bottom are exclusive, one past the corner given to FilledBox().
    return Rect{1, top, right, bottom + 1};
}

void drawScrollAreas(MenuCanvas& w, const LevelLook& look, const LevelScrollView& v) {
    drawScrollArea(w, look, v, ScrollArea::Up);
    drawScrollArea(w, look, v, ScrollArea::Down);
}

void repaintScrolledLevel(MenuCanvas& w, const LevelLook& look, const LevelItems& items,
                          const LevelScrollView& v) {
    // Inside the border only: the right shadow beyond it was drawn after the backdrop was kept.
    const int right = BorderRight(look, w.ScaleWidth());
    // For rows at 21 to 575 the strip is 20 to 576, one pixel into each arrow area, so the areas
    // must be drawn again after it.
    const int top = shownRowsTop(v) - 1, bottom = shownRowsBottom(v) + 1;
    if (v.backdrop.dc())
        platform().BitBlt(w.hDC(), 0, top, right + 1, bottom - top + 1, v.backdrop.dc(), 0, top, rop::SRCCOPY);
    PaintMenuItems(w, look, items);
    drawScrollAreas(w, look, v);
}

}  // namespace vm
