// The collection objects through which a host edits the menus: cPopMenus (all menus of one
// control), cPopMenu (one menu), cPopMenuItems (the items of one menu) and cPopMenuItem (one
// item). They hold no menu data: each remembers the control's window and its positions, finds
// the control again on every call (error 364 "Object has been unloaded." once it has gone) and
// forwards to the control's store. Removals are not noticed: an object addresses whatever record
// holds its position at the moment of the call, and raises 9 when that position no longer exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/item_properties.h"
#include "model/menu_types.h"
#include "runtime/automation.h"

namespace vm {

class Velmora30;
class cPopMenu;
class cPopMenuItems;
class cPopMenuItem;

class cPopMenus {
public:
    cPopMenus() = default;
    explicit cPopMenus(std::int32_t hWndControl) { Init(hWndControl); }
    void Init(std::int32_t hWndControl) { m_hWndControl = hWndControl; }

    // An empty key becomes "M<count + 1>". A key already in use raises 457, a key that reads as a
    // number raises 13 (the duplicate test first).
    std::shared_ptr<cPopMenu> Add(const std::u16string& Key = std::u16string(), std::int16_t Style = 0,
                                  VBool DisplayInfrequents = VFalse);
    void Clear();
    std::int32_t Count();
    // False for anything Item would fail on or return nothing for; only a gone control raises.
    VBool Exists(const Variant& Index);
    // A number (or numeric text) is a position: outside 1..Count raises error &H800461AB, a
    // fraction rounds half to even, and a result of 0 returns nothing. Anything else is a key;
    // an unknown key returns nothing. nullptr stands for Nothing.
    std::shared_ptr<cPopMenu> Item(const Variant& Index);
    void Remove(const Variant& Index);

    std::int32_t hWndControl() const { return m_hWndControl; }

private:
    Velmora30& GetControl();
    std::int32_t m_hWndControl = 0;
};

class cPopMenu {
public:
    cPopMenu() = default;
    cPopMenu(std::int32_t hWndControl, std::int16_t MenuIndex) { Init(hWndControl, MenuIndex); }
    void Init(std::int32_t hWndControl, std::int16_t MenuIndex) {
        m_hWndControl = hWndControl;
        m_MenuIndex = MenuIndex;
    }

    std::shared_ptr<cPopMenuItems> MenuItems();

    std::int16_t MenuIndex() const { return m_MenuIndex; }

private:
    Velmora30& GetControl();
    std::int32_t m_hWndControl = 0;
    std::int16_t m_MenuIndex = 0;
};

class cPopMenuItems {
public:
    cPopMenuItems() = default;
    cPopMenuItems(std::int32_t hWndControl, std::int16_t MenuIndex) { Init(hWndControl, MenuIndex); }
    void Init(std::int32_t hWndControl, std::int16_t MenuIndex) {
        m_hWndControl = hWndControl;
        m_MenuIndex = MenuIndex;
    }

    // Every argument by reference, as the interface passes them: an IconDisabled or IconHover of
    // -1 takes Icon when Icon is above 0, and the caller's variables receive that. An empty key
    // becomes "MI<count + 1>"; a key in use raises 457, a numeric key 13; a Style outside the
    // Integer range raises 6.
    std::shared_ptr<cPopMenuItem> Add(std::int32_t& Style, std::u16string& Caption, VBool& Checked, VBool& Enabled,
                                      std::int16_t& Icon, std::int16_t& IconDisabled, std::int16_t& IconHover,
                                      VBool& Infrequent, std::u16string& SubMenuName, std::u16string& Key,
                                      std::int16_t& Indent, Variant& ItemData, std::u16string& Tag,
                                      std::u16string& ToolTipText, std::u16string& HotKey);
    // The same with values and the interface's defaults, for C++ callers.
    std::shared_ptr<cPopMenuItem> Add(PopMenuItemStyleConstants Style, std::u16string Caption = std::u16string(),
                                      VBool Checked = VFalse, VBool Enabled = VTrue, std::int16_t Icon = -1,
                                      std::int16_t IconDisabled = -1, std::int16_t IconHover = -1,
                                      VBool Infrequent = VFalse, std::u16string SubMenuName = std::u16string(),
                                      std::u16string Key = std::u16string(), std::int16_t Indent = 0,
                                      Variant ItemData = Variant(), std::u16string Tag = std::u16string(),
                                      std::u16string ToolTipText = std::u16string(),
                                      std::u16string HotKey = std::u16string());
    // Empties this menu's item list.
    void Clear();
    std::int32_t Count();
    std::shared_ptr<cPopMenuItem> Item(const Variant& Index);  // as cPopMenus::Item
    void Remove(const Variant& Index);

    std::int16_t MenuIndex() const { return m_MenuIndex; }

private:
    Velmora30& GetControl();
    std::int32_t m_hWndControl = 0;
    std::int16_t m_MenuIndex = 0;
};

class cPopMenuItem {
public:
    cPopMenuItem() = default;
    cPopMenuItem(std::int32_t hWndControl, std::int16_t MenuIndex, std::int16_t ItemIndex) {
        Init(hWndControl, MenuIndex, ItemIndex);
    }
    void Init(std::int32_t hWndControl, std::int16_t MenuIndex, std::int16_t ItemIndex) {
        m_hWndControl = hWndControl;
        m_MenuIndex = MenuIndex;
        m_ItemIndex = ItemIndex;
    }

    // One reader per item property and a writer for all but Key, each passing straight to the
    // store's accessor of the same property (model/item_properties.h).
#define VM_ITEM_READER(Name, Routine, Field, Type, ...) Type Name();
#define VM_ITEM_ACCESSORS(Name, Routine, Field, Type, ArgType, ...) \
    Type Name();                                                     \
    void Set##Name(ArgType v);
    VM_ITEM_PROPERTIES(VM_ITEM_ACCESSORS, VM_ITEM_READER)
#undef VM_ITEM_ACCESSORS
#undef VM_ITEM_READER

    std::int16_t MenuIndex() const { return m_MenuIndex; }
    std::int16_t ItemIndex() const { return m_ItemIndex; }

private:
    Velmora30& GetControl();
    std::int32_t m_hWndControl = 0;
    std::int16_t m_MenuIndex = 0;
    std::int16_t m_ItemIndex = 0;
};

}  // namespace vm
