// The public properties of one menu item, listed once. The store's accessors, the collection
// object cPopMenuItem and the COM face's dispatch are all expanded from this list, and the type
// library suite checks it against the compiled library, so a property is added or changed here
// and nowhere else.
//
// VM_ITEM_PROPERTIES(X, R) calls X for each property a host can read and write and R for each it
// can only read, with these columns:
//   Name     the property of cPopMenuItem (its writer is Set<Name>)
//   Routine  the store's reader (its writer is Set<Routine>)
//   Field    the record field of tMenuItemInfo it lives in
//   Type     what a read answers;  ArgType  what a write takes (X only)
//   Store    how a written value becomes the field (X only); it may raise, and runs only after
//            the item's position has been checked
//   Kind     its type on the public interface (the record's Boolean and Integer are both 16 bits,
//            so the C++ type alone cannot say which)
//   Dispid   its member id in the type library
#pragma once

#include <cstdint>
#include <string>

#include "runtime/automation.h"
#include "runtime/ole_color.h"

namespace vm {

namespace itemkind {
struct String {};
struct Boolean {};
struct Colour {};
struct Long {};
}  // namespace itemkind

template <class T>
const T& keepValue(const T& v) {
    return v;
}
// Enabled is read back as a strict True or False, whatever non-zero value was written.
inline VBool trueIfNonZero(VBool v) { return v != 0 ? VTrue : VFalse; }
// IconIndex is a Long outside and an Integer in the record: checkedInt16 raises 6 "Overflow".

// clang-format off
#define VM_ITEM_PROPERTIES(X, R)                                                                                      \
    X(Caption,           MenuItemCaption,           cMICaption,           std::u16string, const std::u16string&, keepValue,     itemkind::String,  0x6803000E) \
    X(Checked,           MenuItemChecked,           cMIChecked,           VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x6803000D) \
    X(Enabled,           MenuItemEnabled,           cMIEnabled,           VBool,          VBool,                 trueIfNonZero, itemkind::Boolean, 0x6803000C) \
    X(ForeColor,         MenuItemForeColor,         cMIForeColor,         OleColor,       OleColor,              keepValue,     itemkind::Colour,  0x6803000B) \
    X(FontBold,          MenuItemFontBold,          cMIFontBold,          VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x6803000A) \
    X(FontItalic,        MenuItemFontItalic,        cMIFontItalic,        VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x68030009) \
    X(FontStrikeThrough, MenuItemFontStrikeThrough, cMIFontStrikeThrough, VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x68030008) \
    X(FontUnderline,     MenuItemFontUnderline,     cMIFontUnderline,     VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x68030007) \
    X(HotKey,            MenuItemHotKey,            cMIHotKey,            std::u16string, const std::u16string&, keepValue,     itemkind::String,  0x68030006) \
    X(IconIndex,         MenuItemIconIndex,         cMIIconIndex,         std::int32_t,   std::int32_t,          checkedInt16,  itemkind::Long,    0x68030005) \
    X(Infrequent,        MenuItemInfrequent,        cMIInfrequent,        VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x68030004) \
    R(Key,               MenuItemKey,               cMIKey,               std::u16string,                                       itemkind::String,  0x68030003) \
    X(Tag,               MenuItemTag,               cMITag,               std::u16string, const std::u16string&, keepValue,     itemkind::String,  0x68030002) \
    X(ToolTipText,       MenuItemToolTipText,       cMIToolTipText,       std::u16string, const std::u16string&, keepValue,     itemkind::String,  0x68030001) \
    X(Visible,           MenuItemVisible,           cMIVisible,           VBool,          VBool,                 keepValue,     itemkind::Boolean, 0x68030000)
// clang-format on

}  // namespace vm
