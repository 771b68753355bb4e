// The painters of a menu level: the base image (background, border, icon column and every
// visible item) drawn once when the level is built, and the highlight of one item drawn over
// the restored base image whenever the current item changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/canvas.h"
#include "presentation/level.h"
#include "presentation/mem_dc.h"
#include "presentation/palette.h"

namespace vm {

// Icon numbers are 1-based; 0 means none. Without any image source every one of them is 0.
std::int16_t GetItemIcon(const PaintItem& item, const IconSource& icons);
std::int16_t GetHoverIcon(const PaintItem& item, const IconSource& icons);
std::int16_t GetKeyboardIcon(const PaintItem& item, const IconSource& icons);

// Failures of the host's image-list control are ignored; so is an icon beyond the list.
void DrawItemIcon(MenuCanvas& w, const IconSource& icons, int icon, int x, int y);
// The two-pixel tick inside the icon cell (left, top)-(right, bottom) in ink, scaled to the
// level's DPI.
void DrawCheckGlyph(Handle hdc, int left, int right, int top, int bottom, bool enabled, Color ink = rgb(0, 0, 0),
                    const LookMetrics& m = {});

// Which copy of the arrow painter runs: the control's (base image: arrow height from the glyph)
// or the window's (the line height). Both select the canvas's arrow font in and out.
enum class PainterSide { Control, Window };
// Returns the rectangle the glyph covers.
Rect DrawSubMenuArrow(MenuCanvas& w, const LevelLook& look, const Rect& caption, PainterSide side);
void DrawHotKeyText(MenuCanvas& w, const LevelLook& look, const Rect& caption, const std::u16string& text);

// Background, border and icon column. Returns the face colour it chose (the control keeps it as
// m_ThemeFaceColor). A palette lookup out of range ends it quietly.
RGBTriple PaintMenuBackground(MenuCanvas& w, const LevelLook& look, const cMemDC& margins);
// Every visible item of the level, items[0] being item 1.
void PaintMenuItems(MenuCanvas& w, const LevelLook& look, const LevelItems& items);

// True when the level was narrowed to its monitor and the item's caption ends with an ellipsis
// there (the tooltip then carries the whole caption).
bool CaptionIsCut(MenuCanvas& w, const LevelLook& look, const PaintItem& item);

// The pixel rows one row's painting may cover, top included and bottom excluded; empty when it
// paints nothing.
struct RowSpan {
    int top = 0, bottom = 0;
    // Where its parts lie against its text top (icon, caption, arrow, tick; a separator's line):
    // a row with the same places elsewhere paints the same pixels moved by the difference.
    std::array<int, 4> places{};
};
// The span of each row of rows, in order, as PaintMenuItems paints them on this canvas. False when
// one cannot be known: an icon from a host's image-list control, which does not tell its size.
bool itemRowSpans(MenuCanvas& w, const LevelLook& look, const LevelItems& items, const RowLayout& rows,
                  std::vector<RowSpan>& out);

struct HighlightRequest {
    int bandTop = 0;  // a: the y at which the item's band starts
    int icon = 0;
    std::u16string caption, hotKey;
    bool enabled = true, isSubMenu = false, checked = false;
};
// The highlighted look of one item, in the window. mouseHighlight is the window's
// m_MouseHighlight: a disabled item highlighted by the pointer gets no frame. Returns the band
// it may have drawn over (whole rows, never more than the client area), and shows only that
// (MenuCanvas::ShowDrawing: a form's canvas copies it to the window at once).
Rect PaintItemHighlight(MenuCanvas& w, const LevelLook& look, bool mouseHighlight, const HighlightRequest& r);

// Geometry shared by the base image and the highlight, exposed for the menu window's hit tests.
// The right side of the border: the client's last column, or 3 columns further left for the
// right shadow of a level not placed to the left.
int BorderRight(const LevelLook& look, double clientWidth);
int IconColumnCentre(const LevelLook& look, int clientWidth);
int IconLeft(const LevelLook& look, int centre);

}  // namespace vm
