#include "interaction/level_scroll.h"

#include "interaction/menu_level.h"
#include "presentation/item_paint.h"
#include "presentation/scroll_shift.h"

namespace vm {

LevelScroll::LevelScroll(MenuLevel& level, LevelScrollView& view) : level_(level), view_(view), timer_(level) {
    timer_.SetInterval(kStepInterval);
    timer_.OnTimer = [this] { tick(); };
}

bool LevelScroll::pointerAt(bool inside, float y) {
    const ScrollArea a = inside ? scrollAreaAt(view_, y) : ScrollArea::None;
    if (a != area_) {
        area_ = a;
        // The first row moves one interval after the pointer comes to rest on the area.
        timer_.SetEnabled(false);
        if (a != ScrollArea::None) timer_.SetEnabled(true);
    }
    return a != ScrollArea::None;
}

bool LevelScroll::Press(float y) {
    const ScrollArea a = scrollAreaAt(view_, y);
    if (a == ScrollArea::None) return false;
    area_ = a;
    ScrollRows(a == ScrollArea::Down ? 1 : -1);
    // Held there, the next row comes one interval after this one.
    timer_.SetEnabled(false);
    timer_.SetEnabled(true);
    return true;
}

void LevelScroll::Stop() {
    area_ = ScrollArea::None;
    timer_.SetEnabled(false);
}

void LevelScroll::tick() {
    // The pointer may rest without moving: the area is checked against the cursor itself.
    Point c;
    Rect rc;
    Platform& p = platform();
    p.GetCursorPos(c);
    p.GetWindowRect(level_.m_hWndMB, rc);
    const ScrollArea now = rc.contains(c) ? scrollAreaAt(view_, static_cast<float>(c.y - rc.top)) : ScrollArea::None;
    if (now == ScrollArea::None || now != area_ || level_.m_Closing) {
        Stop();
        return;
    }
    ScrollRows(now == ScrollArea::Down ? 1 : -1);
}

void LevelScroll::Wheel(int delta) {
    const int notches = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : delta < 0 ? -1 : 0);
    ScrollRows(-notches * kRowsPerNotch);
}

bool LevelScroll::ScrollRows(int rows) {
    const std::size_t before = view_.first;
    for (int n = 0; n < (rows < 0 ? -rows : rows); ++n) {
        const std::size_t next = stepFirstRow(view_, rows > 0 ? 1 : -1);
        if (next == view_.first) break;
        view_.first = next;
    }
    const std::size_t f = view_.first;
    view_.first = before;
    return f != before && scrollTo(f);
}

bool LevelScroll::bringIntoView(std::int16_t item) {
    const std::size_t f = firstRowShowing(view_, item);
    return f != view_.first && scrollTo(f);
}

bool LevelScroll::scrollTo(std::size_t first) {
    const std::shared_ptr<const RowLayout> before = level_.look().rows;
    view_.first = first;
    level_.setRows(shownRows(view_));
    LevelCanvas canvas(level_);
    level_.EraseHighlight();
    // The rows are drawn as the new base image itself: nothing is set aside while they change.
    level_.ClearPicture();
    // A step of a few rows moves the pixels and draws only what came in; a longer one repaints.
    std::vector<Rect> drawn;
    if (!before || !shiftScrolledLevel(canvas, level_.look(), level_.items_, view_, *before, drawn)) {
        repaintShown(canvas);
        return true;
    }
    level_.SetPictureFromImage();
    // The window gets each part drawn again on its own, so that two parts far apart are not
    // painted as one rectangle spanning the rows between them.
    for (const Rect& r : drawn) level_.Refresh(r);
    lightCurrent();
    return true;
}

void LevelScroll::Repaint() {
    LevelCanvas canvas(level_);
    level_.EraseHighlight();
    level_.ClearPicture();
    repaintShown(canvas);
}

void LevelScroll::repaintShown(MenuCanvas& canvas) {
    repaintScrolledLevel(canvas, level_.look(), level_.items_, view_);
    level_.SetPictureFromImage();
    lightCurrent();
    platform().InvalidateRect(level_.hWnd());
}

void LevelScroll::lightCurrent() {
    // The current item keeps its highlight where it is now shown.
    const auto cur = static_cast<std::size_t>(level_.m_CurItem);
    if (level_.m_CurItem > 0 && cur <= level_.items_.size() && level_.look().rows->find(level_.m_CurItem)) {
        const PaintItem it = level_.items_[cur - 1];
        const IconSource icons = level_.look().icons;
        level_.PaintHighlight(level_.ItemBandTop(level_.m_CurItem),
                              level_.m_MouseHighlight ? GetHoverIcon(it, icons) : GetKeyboardIcon(it, icons), it);
    }
}

}  // namespace vm
