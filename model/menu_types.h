// The menu and item records and the two enums that classify them (published as the public types
// of the member-less class cMenuTypes). Widths follow the public interface: Boolean 16 bits,
// Integer 16 bits, Long 32 bits, OLE_COLOR 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/keyed_records.h"
#include "runtime/automation.h"
#include "runtime/ole_color.h"

namespace vm {

enum PopMenuStyleConstants : std::int32_t { tsPrimaryMenu = 0, tsSecondaryMenu = 1 };

// "Seperator" is the published spelling; hosts compile against it.
enum PopMenuItemStyleConstants : std::int32_t { tsMenuCaption = 0, tsMenuSeperator = 1, tsSubMenu = 2 };

// Caption and sub-menu items take a row of a level (a band the pointer and keys can reach); a
// separator takes only its line, and any other style counts as one.
inline bool takesARow(std::int32_t style) { return style == tsMenuCaption || style == tsSubMenu; }

// One item. A default-constructed record is the empty record (all texts empty, all numbers 0).
struct tMenuItemInfo {
    std::u16string cMICaption;
    VBool cMIChecked = VFalse;
    VBool cMIEnabled = VFalse;
    VBool cMIFontBold = VFalse;
    VBool cMIFontItalic = VFalse;
    VBool cMIFontStrikeThrough = VFalse;
    VBool cMIFontUnderline = VFalse;
    OleColor cMIForeColor = 0;
    OleColor cMIHoverForeColor = 0;  // nothing sets it
    std::u16string cMIHotKey;
    std::int16_t cMIIconIndex = 0;
    std::int16_t cMIIconDisabledIndex = 0;
    std::int16_t cMIIconHoverIndex = 0;
    std::int16_t cMIIndent = 0;
    VBool cMIInfrequent = VFalse;
    Variant cMIItemData;
    std::u16string cMIKey;
    std::int16_t cMIStyle = 0;
    std::u16string cMISubMenuName;
    std::u16string cMITag;
    std::u16string cMIToolTipText;
    VBool cMIVisible = VFalse;
    std::int32_t cMIWidth = 0;  // nothing sets it
};

// A menu's items, found by position or by key.
using ItemRecords = KeyedRecords<tMenuItemInfo, &tMenuItemInfo::cMIKey>;

// One menu. cMMenuItems always holds the empty record at index 0, so items are at
// cMMenuItems[1] .. cMMenuItems[cMMenuItemsCount].
struct tMenuInfo {
    VBool cMDisplayInfrequents = VFalse;
    VBool cMDisplayInfrequentState = VFalse;
    std::int32_t cMHwnd = 0;
    std::u16string cMKey;
    ItemRecords cMMenuItems = ItemRecords(1);
    std::int16_t cMMenuItemsCount = 0;
    std::int16_t cMStyle = 0;
};

}  // namespace vm
