#include "control/velmora30.h"
#include "control/collections/collection_support.h"
#include "control/collections/collections.h"
#include "model/control_error.h"

namespace vm {

Velmora30& cPopMenuItem::GetControl() { return GetControlOf(m_hWndControl, tag::cMenuItems); }

#define VM_ITEM_PROPERTY(Name, Accessor, Type, ArgType)                                   \
    Type cPopMenuItem::Name() { return GetControl().Accessor(m_MenuIndex, m_ItemIndex); } \
    void cPopMenuItem::Set##Name(ArgType v) { GetControl().Set##Accessor(m_MenuIndex, m_ItemIndex, v); }

VM_ITEM_PROPERTY(Caption, MenuItemCaption, std::u16string, const std::u16string&)
VM_ITEM_PROPERTY(Checked, MenuItemChecked, VBool, VBool)
VM_ITEM_PROPERTY(Enabled, MenuItemEnabled, VBool, VBool)
VM_ITEM_PROPERTY(ForeColor, MenuItemForeColor, OleColor, OleColor)
VM_ITEM_PROPERTY(FontBold, MenuItemFontBold, VBool, VBool)
VM_ITEM_PROPERTY(FontItalic, MenuItemFontItalic, VBool, VBool)
VM_ITEM_PROPERTY(FontStrikeThrough, MenuItemFontStrikeThrough, VBool, VBool)
VM_ITEM_PROPERTY(FontUnderline, MenuItemFontUnderline, VBool, VBool)
VM_ITEM_PROPERTY(HotKey, MenuItemHotKey, std::u16string, const std::u16string&)
VM_ITEM_PROPERTY(IconIndex, MenuItemIconIndex, std::int32_t, std::int32_t)
VM_ITEM_PROPERTY(Infrequent, MenuItemInfrequent, VBool, VBool)
VM_ITEM_PROPERTY(Tag, MenuItemTag, std::u16string, const std::u16string&)
VM_ITEM_PROPERTY(ToolTipText, MenuItemToolTipText, std::u16string, const std::u16string&)
VM_ITEM_PROPERTY(Visible, MenuItemVisible, VBool, VBool)

#undef VM_ITEM_PROPERTY

std::u16string cPopMenuItem::Key() { return GetControl().MenuItemKey(m_MenuIndex, m_ItemIndex); }

}  // namespace vm
