/*
 * Holds menus and items in lists whose 1-based positions are kept in 16-bit counts beside them, so
 * a list and its count must change together. Most routines reach a record through MenuRecord or
 * ItemRecord, which check the position first; the writable forms also raise the revision that
 * tells caches to rebuild. A menu sits at index position minus 1, an item at the index equal to
 * its position, because index 0 of an item list is taken by the empty record. The item field
 * readers and writers are generated at the end from the shared property list.
 */
#include "model/menu_store.h"

#include <algorithm>

namespace vm {

namespace {

// The largest std::int16_t. Adding tests for it before the increment, so a count never wraps from
// 32767 to a negative number.
constexpr std::int16_t kMaxCount = 32767;

// The first position from `first` up whose record has key, counted from first as 1; 0 when none.
template <class Records>
std::int16_t findKey(const Records& records, std::size_t first, std::int16_t count, const std::u16string& key) {
    // Menus are searched from index 0 and items from index 1, and both yield a position: a menu at
    // index 2 gives 2 - 0 + 1 = 3, an item at index 3 gives 3 - 1 + 1 = 3. Starting items at 1
    // also keeps the empty record from matching an empty key.
    const std::size_t at = records.find(key, first);
    if (at == Records::npos || at - first >= static_cast<std::size_t>(count)) return 0;
    return static_cast<std::int16_t>(at - first + 1);
}

}  // namespace

const tMenuInfo& MenuStore::MenuRecord(std::int16_t MenuIndex) const {
    // Position 0 must be stopped here: less 1 it would turn into a huge unsigned index.
    if (MenuIndex < 1 || MenuIndex > m_MenuCount) raiseSubscriptRange();
    return m_Menus[static_cast<std::size_t>(MenuIndex - 1)];
}

// The writable accessors go through the lists' writable access: a list shared with a level's
// copy is made the store's own before anything is written.
tMenuInfo& MenuStore::MenuRecord(std::int16_t MenuIndex) {
    static_cast<const MenuStore*>(this)->MenuRecord(MenuIndex);  // the range check
    ++m_Revision;
    return m_Menus[static_cast<std::size_t>(MenuIndex - 1)];
}

const tMenuItemInfo& MenuStore::ItemRecord(std::int16_t MenuIndex, std::int16_t ItemIndex) const {
    const tMenuInfo& m = MenuRecord(MenuIndex);
    // Item 0 is accepted and reads the empty record; with three items the valid positions are 0 to
    // 3.
    if (ItemIndex < 0 || ItemIndex > m.cMMenuItemsCount) raiseSubscriptRange();
    return m.cMMenuItems[static_cast<std::size_t>(ItemIndex)];
}

tMenuItemInfo& MenuStore::ItemRecord(std::int16_t MenuIndex, std::int16_t ItemIndex) {
    // Checking through the const form first means a bad position raises before the revision moves
    // or a shared list is copied.
    static_cast<const MenuStore*>(this)->ItemRecord(MenuIndex, ItemIndex);  // the range checks
    // MenuRecord below raises the revision again, so one call adds two. Compare revisions for
    // equality only; they don't count changes.
    ++m_Revision;
    return MenuRecord(MenuIndex).cMMenuItems[static_cast<std::size_t>(ItemIndex)];
}

// ---- menus ----

std::int16_t MenuStore::AddMenu(std::int16_t Style, const std::u16string& Key, VBool DisplayInfrequents) {
    if (m_MenuCount >= kMaxCount) raiseOverflow();
    tMenuInfo m;
    m.cMKey = Key;
    m.cMStyle = Style;
    m.cMDisplayInfrequents = DisplayInfrequents;
    m_Menus.push_back(std::move(m));
    ++m_Revision;
    // The new count is also the new menu's position: the first add returns 1. Keys are not tested
    // for duplicates.
    return ++m_MenuCount;
}

std::int16_t MenuStore::FindMenuIndex(const std::u16string& Key) const {
    return findKey(m_Menus, 0, m_MenuCount, Key);
}

bool MenuStore::MenuExists(const std::u16string& Key) const { return FindMenuIndex(Key) != 0; }

void MenuStore::RemoveMenu(std::int16_t Index) {
    // With no menus, any Index is quietly ignored; otherwise a bad one raises.
    if (m_MenuCount == 0) return;
    MenuRecord(Index);  // range check before anything changes
    m_Menus.erase(static_cast<std::size_t>(Index - 1));
    --m_MenuCount;
    ++m_Revision;
}

void MenuStore::ClearMenus() {
    m_Menus.clear();
    m_MenuCount = 0;
    // The revision goes on rising and is not reset, so a cache built before the clear can't match
    // it later.
    ++m_Revision;
}

// ---- items ----

std::int16_t MenuStore::AddMenuItem(std::int16_t MenuIndex, const std::u16string& Key, const std::u16string& Caption,
                                    VBool Checked, VBool Enabled, std::int16_t Icon, std::int16_t IconDisabled,
                                    std::int16_t IconHover, std::int16_t Indent, const Variant& ItemData,
                                    std::int16_t Style, const std::u16string& SubMenuName, const std::u16string& Tag,
                                    const std::u16string& ToolTipText, const std::u16string& HotKey,
                                    VBool Infrequent, OleColor foreColor) {
    // The writable accessor has already raised the revision, so the item routines that use it need
    // no increment of their own.
    tMenuInfo& m = MenuRecord(MenuIndex);
    if (m.cMMenuItemsCount >= kMaxCount) raiseOverflow();
    tMenuItemInfo it;
    it.cMICaption = Caption;
    it.cMIChecked = Checked;
    it.cMIEnabled = Enabled;
    it.cMIIconIndex = Icon;
    it.cMIIconDisabledIndex = IconDisabled;
    it.cMIIconHoverIndex = IconHover;
    it.cMIIndent = Indent;
    it.cMIItemData = ItemData;
    it.cMIKey = Key;
    it.cMIStyle = Style;
    it.cMISubMenuName = SubMenuName;
    it.cMITag = Tag;
    it.cMIToolTipText = ToolTipText;
    it.cMIHotKey = HotKey;
    it.cMIInfrequent = Infrequent;
    it.cMIForeColor = foreColor;
    it.cMIVisible = VTrue;
    m.cMMenuItems.push_back(std::move(it));
    return ++m.cMMenuItemsCount;
}

std::int16_t MenuStore::MenuItemCount(std::int16_t MenuIndex) const { return MenuRecord(MenuIndex).cMMenuItemsCount; }

std::int16_t MenuStore::FindMenuItemIndex(std::int16_t MenuIndex, const std::u16string& Key) const {
    const tMenuInfo& m = MenuRecord(MenuIndex);
    return findKey(m.cMMenuItems, 1, m.cMMenuItemsCount, Key);
}

bool MenuStore::MenuItemExists(std::int16_t MenuIndex, const std::u16string& Key) const {
    return FindMenuItemIndex(MenuIndex, Key) != 0;
}

void MenuStore::RemoveMenuItem(std::int16_t MenuIndex, std::int16_t ItemIndex) {
    tMenuInfo& m = MenuRecord(MenuIndex);
    // Stricter than ItemRecord: 0 is refused, because erasing the empty record would shift every
    // item off its index.
    if (ItemIndex < 1 || ItemIndex > m.cMMenuItemsCount) raiseSubscriptRange();
    m.cMMenuItems.erase(static_cast<std::size_t>(ItemIndex));
    --m.cMMenuItemsCount;
}

void MenuStore::ClearMenuItems(std::int16_t MenuIndex) {
    tMenuInfo& m = MenuRecord(MenuIndex);
    m.cMMenuItems.truncate(1);
    m.cMMenuItemsCount = 0;
}

// ---- accessors ----

// The position is checked before the value is converted: a bad position raises 9 even when the
// value would overflow as well.
#define VM_STORE_READER(Name, Routine, Field, Type, ...)                              \
    Type MenuStore::Routine(std::int16_t MenuIndex, std::int16_t ItemIndex) const { \
        return ItemRecord(MenuIndex, ItemIndex).Field;                               \
    }
// The field is bound in its own statement because an assignment evaluates its right side first,
// which would run Store(v) ahead of the position check.
#define VM_STORE_ACCESSORS(Name, Routine, Field, Type, ArgType, Store, ...)                  \
    VM_STORE_READER(Name, Routine, Field, Type)                                               \
    void MenuStore::Set##Routine(std::int16_t MenuIndex, std::int16_t ItemIndex, ArgType v) { \
        auto& field = ItemRecord(MenuIndex, ItemIndex).Field;                                 \
        field = Store(v);                                                                     \
    }

VM_ITEM_PROPERTIES(VM_STORE_ACCESSORS, VM_STORE_READER)

#undef VM_STORE_ACCESSORS
#undef VM_STORE_READER

}  // namespace vm
