// The control's menu store: an ordered list of menus, each with an ordered list of items.
// Positions are 1-based and dense; a removal closes the gap and keeps the order of the rest.
// Keys compare binary (case and blanks count) and the lowest position wins.
//
// The routines check nothing but the positions they are given: a menu position outside
// 1..MenuCount(), an item position outside 0..count for an accessor or outside 1..count for
// RemoveMenuItem raises 9 "Subscript out of range"; more than 32767 menus or items raise
// 6 "Overflow". Every failure leaves the store as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/item_properties.h"
#include "model/menu_types.h"

namespace vm {

// The menus, found by position or by key.
using MenuRecords = KeyedRecords<tMenuInfo, &tMenuInfo::cMKey>;

class MenuStore {
public:
    // ---- menus ----
    std::int16_t AddMenu(std::int16_t Style, const std::u16string& Key, VBool DisplayInfrequents);
    std::int16_t FindMenuIndex(const std::u16string& Key) const;  // 0 when none
    bool MenuExists(const std::u16string& Key) const;
    void RemoveMenu(std::int16_t Index);
    std::int16_t MenuCount() const { return m_MenuCount; }
    void ClearMenus();

    // ---- items of one menu ----
    // The new item takes foreColor as its text colour (the control passes its current
    // DefaultMenuItemForeColor) and starts visible with the four font flags False.
    std::int16_t AddMenuItem(std::int16_t MenuIndex, const std::u16string& Key, const std::u16string& Caption,
                             VBool Checked, VBool Enabled, std::int16_t Icon, std::int16_t IconDisabled,
                             std::int16_t IconHover, std::int16_t Indent, const Variant& ItemData,
                             std::int16_t Style, const std::u16string& SubMenuName, const std::u16string& Tag,
                             const std::u16string& ToolTipText, const std::u16string& HotKey, VBool Infrequent,
                             OleColor foreColor);
    std::int16_t MenuItemCount(std::int16_t MenuIndex) const;
    bool MenuItemExists(std::int16_t MenuIndex, const std::u16string& Key) const;
    std::int16_t FindMenuItemIndex(std::int16_t MenuIndex, const std::u16string& Key) const;  // 0 when none
    void RemoveMenuItem(std::int16_t MenuIndex, std::int16_t ItemIndex);
    // Empties one menu's item list; the empty record at position 0 stays.
    void ClearMenuItems(std::int16_t MenuIndex);

    // ---- item field accessors ----
    // One reader (MenuItemCaption, ...) and, for all but the key, one writer (SetMenuItemCaption,
    // ...) per item property: the list and each writer's conversion are in model/item_properties.h.
#define VM_STORE_READER(Name, Routine, Field, Type, ...) \
    Type Routine(std::int16_t MenuIndex, std::int16_t ItemIndex) const;
#define VM_STORE_ACCESSORS(Name, Routine, Field, Type, ArgType, ...) \
    VM_STORE_READER(Name, Routine, Field, Type)                       \
    void Set##Routine(std::int16_t MenuIndex, std::int16_t ItemIndex, ArgType v);
    VM_ITEM_PROPERTIES(VM_STORE_ACCESSORS, VM_STORE_READER)
#undef VM_STORE_ACCESSORS
#undef VM_STORE_READER

    // Direct record access for the readers (sizing, painting, menu windows, hot keys).
    // Menu positions 1..count, item positions 0..count; 9 outside.
    const tMenuInfo& MenuRecord(std::int16_t MenuIndex) const;
    tMenuInfo& MenuRecord(std::int16_t MenuIndex);
    const tMenuItemInfo& ItemRecord(std::int16_t MenuIndex, std::int16_t ItemIndex) const;
    tMenuItemInfo& ItemRecord(std::int16_t MenuIndex, std::int16_t ItemIndex);

    // Changes whenever the store may have changed: every add, remove, clear and field let, and
    // every use of the non-const record accessors (the caller may write through the reference).
    // Caches built from the store (the hot-key index) compare it instead of watching each change.
    std::uint64_t Revision() const { return m_Revision; }

protected:
    // m_Menus[0] is the menu at position 1.
    MenuRecords m_Menus;
    std::int16_t m_MenuCount = 0;
    std::uint64_t m_Revision = 1;
};

}  // namespace vm
