// The scrolling of a level taller than its monitor: which rows are shown, the steady scroll while
// the pointer rests on a scroll area, the wheel, and bringing the keyboard's item into view. A
// level that fits has no LevelScroll and is driven exactly as before.
#pragma once

#include <cstdint>

#include "runtime/form.h"
#include "presentation/scroll_arrows.h"

namespace vm {

class MenuLevel;

class LevelScroll {
public:
    // One row per tick while the pointer rests on a scroll area.
    static constexpr std::uint32_t kStepInterval = 60;
    // One wheel notch scrolls this many rows.
    static constexpr int kRowsPerNotch = 3;

    LevelScroll(MenuLevel& level, LevelScrollView& view);

    LevelScrollView& view() { return view_; }
    bool atStart() const { return view_.first == 0; }
    bool atEnd() const { return view_.first >= lastFirstRow(view_); }

    // A pointer move at y (window pixels; inside says whether the cursor is on the level): starts
    // the steady scroll on an area and stops it elsewhere. True when y lies on an area.
    bool PointerAt(bool inside, float y);
    // A press at y: on an area, one row at once and then one per interval while the pointer stays
    // there. True when y lies on an area (also at the end of its range, where nothing moves).
    bool Press(float y);
    // A wheel turn: delta in the system's units (120 a notch, positive away from the user).
    void Wheel(int delta);
    // Scrolls so that the item's row is shown. True when the rows moved.
    bool BringIntoView(std::int16_t item);
    // Scrolls by whole item rows (positive: towards the end). True when the rows moved.
    bool ScrollRows(int rows);
    void Stop();
    bool stepping() const { return timer_.Enabled(); }
    // Draws the shown rows again whole over the kept backdrop, as a long step does, with the
    // current item's highlight, and has the window painted from them.
    void Repaint();

private:
    void tick();
    bool scrollTo(std::size_t first);
    void repaintShown(MenuCanvas& canvas);
    void lightCurrent();

    MenuLevel& level_;
    LevelScrollView& view_;
    FormTimer timer_;
    ScrollArea area_ = ScrollArea::None;
};

}  // namespace vm
