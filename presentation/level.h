// The values one menu level is painted with. fShowSubMenu builds one from the control's fields,
// sizing adds the icon column, placement and rows, and the window keeps it whole: the base image
// and every highlight read the same look.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/automation.h"
#include "model/menu_types.h"
#include "presentation/level_items.h"
#include "presentation/metrics.h"
#include "presentation/sizing.h"

namespace vm {

// Where icons come from: the host's image-list control, else an image-list handle, else none.
struct IconSource {
    Handle hIML = 0;
    std::shared_ptr<AutomationObject> imageList;  // non-owning in spirit: the host keeps it alive
    bool hasImages() const { return hIML != 0 || imageList != nullptr; }
};

// A level's own fields of the design live here, one copy per level; the comment names each.
struct LevelLook {
    std::int32_t style = 0;             // m_VisualStyle (palette index)
    std::int32_t theme = 0;             // m_Theme
    std::int16_t iconColumnWidth = 24;  // m_IconColumnWidth, c
    std::int16_t imageWidth = 0;        // m_ImageWidth, Iw
    std::int16_t imageHeight = 0;       // m_ImageHeight, Ih
    std::int16_t spacing = 9;           // m_MenuItemSpacing, S
    bool rightToLeft = false;           // m_RightToLeft
    bool menuShadows = true;
    bool highContrast = false;          // the system's colours, no gradient (and no shadow, by the builder)
    bool placedLeft = false;            // NOT m_NotPlacedLeft
    // 0 while every caption has its measured width. A level narrowed to its monitor's work area
    // sets the pixels each row keeps free at its end for the arrow: a caption that would reach
    // into them, or into its hot key text, ends with an ellipsis instead.
    std::int32_t captionEndRoom = 0;
    // The DPI the level is drawn for and its fixed sizes at it; spacing above is already scaled.
    LookMetrics metrics;
    IconSource icons;                   // m_hIML and ptrVb6ImageList
    // The font sizing measured the item texts with, which the window draws with: the painters
    // take the widths sizing measured (presentation/text_widths.h). Null: each width is measured
    // on the DC.
    std::shared_ptr<const FontDesc> itemFont;
    // The level's rows as sizing laid them out; without them the painters lay the rows out
    // themselves from the items and the measured text height.
    std::shared_ptr<const RowLayout> rows;
};

// The sizing view of a level's items: visible, and a row rather than a separator.
std::vector<SizingRow> sizingRowsOf(const LevelItems& items);

}  // namespace vm
