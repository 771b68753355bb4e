// A level taller than its monitor is shown at the monitor's height with a scroll area at its top
// and bottom edge. The level's rows are then a window onto the whole layout: the rows from `first`
// that fit whole between the two areas, moved up so that the first of them starts just below the
// top area. Everything that reads the level's rows (painting, hit testing, anchors, tooltips,
// what a screen reader hears) reads that window, so what is shown is what is hit.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/drawing_objects.h"
#include "presentation/canvas.h"
#include "presentation/content_rows.h"
#include "presentation/level.h"
#include "presentation/sizing.h"

namespace vm {

struct LevelScrollView {
    LevelScrollView() = default;
    LevelScrollView(const LevelScrollView&) = delete;
    LevelScrollView& operator=(const LevelScrollView&) = delete;

    std::shared_ptr<const ContentRows> content;  // every visible item, as sizing lays them out
    std::size_t first = 0;                       // the number among content's rows of the first row shown
    int clientHeight = 0;                      // the level's client height (the monitor's)
    int areaHeight = 0;                        // the height of each scroll area
    bool shadows = true;
    LookMetrics metrics;                       // the level's sizes, at its DPI

    // The background and border as painted before any item, from which a scroll repaints.
    Surface backdrop;
    // One number per pixel row of the backdrop from shownRowsTop down to shownRowsBottom, the same
    // for neighbouring rows that are alike: made at the first scroll that moves pixels after the
    // backdrop is kept.
    std::vector<int> backdropRuns;
    // lastFirstRow's answer, which nothing of the level changes once worked out.
    mutable std::size_t lastFirst = static_cast<std::size_t>(-1);
};

enum class ScrollArea { None, Up, Down };

// The height of each scroll area: the spacing and the arrow glyph's room (16 at the default S = 9).
int scrollAreaHeight(std::int16_t spacing, const LookMetrics& m = {});
// Whether a level of this client height (pixels) is taller than its monitor and so scrolls.
bool levelScrolls(std::int32_t levelHeight, int monitorHeight);

// y of the first and last pixel row the shown rows may take.
int shownRowsTop(const LevelScrollView& v);
int shownRowsBottom(const LevelScrollView& v);
// One past the last row shown from v.first.
std::size_t shownRowsEnd(const LevelScrollView& v);
// The last value `first` may take: from there on the last row is shown.
std::size_t lastFirstRow(const LevelScrollView& v);
// The value of `first` one item row further (+1) or back (-1), separators riding along.
std::size_t stepFirstRow(const LevelScrollView& v, int direction);
// The value of `first` that shows the item's row, changing as little as possible; v.first when the
// item is already shown or has no row.
std::size_t firstRowShowing(const LevelScrollView& v, std::int16_t item);
// The rows as they are on the screen from v.first.
std::shared_ptr<const RowLayout> shownRows(const LevelScrollView& v);
// Which scroll area holds y (window pixels).
ScrollArea scrollAreaAt(const LevelScrollView& v, float y);

// Keeps the level's background (painted, no item yet) for later repaints.
void keepBackdrop(MenuCanvas& w, LevelScrollView& v);
// The two areas: the back colour with an arrow glyph in the middle, black, or greyed at the end
// of the range.
void drawScrollAreas(MenuCanvas& w, const LevelLook& look, const LevelScrollView& v);
// One of them (Up or Down); returns the rectangle it covers (right and bottom excluded).
Rect drawScrollArea(MenuCanvas& w, const LevelLook& look, const LevelScrollView& v, ScrollArea which);
// The base image again after a scroll: the backdrop between the areas, the rows of look.rows
// (the shown rows), and the areas.
void repaintScrolledLevel(MenuCanvas& w, const LevelLook& look, const LevelItems& items,
                          const LevelScrollView& v);

}  // namespace vm
