#include "control/velmora30.h"
#include "control/collections/collection_support.h"
#include "control/collections/collections.h"
#include "model/control_error.h"

namespace vm {

Velmora30& cPopMenuItems::GetControl() { return getControlOf(m_hWndControl, tag::cListItems); }

std::shared_ptr<cPopMenuItem> cPopMenuItems::Add(std::int32_t& Style, std::u16string& Caption, VBool& Checked,
                                                 VBool& Enabled, std::int16_t& Icon, std::int16_t& IconDisabled,
                                                 std::int16_t& IconHover, VBool& Infrequent,
                                                 std::u16string& SubMenuName, std::u16string& Key,
                                                 std::int16_t& Indent, Variant& ItemData, std::u16string& Tag,
                                                 std::u16string& ToolTipText, std::u16string& HotKey) {
    Velmora30& ctl = GetControl();
    std::u16string key;
    if (Key.empty()) {
        key = GeneratedKey(u"MI", ctl.MenuItemCount(m_MenuIndex),
                          [&](const std::u16string& k) { return ctl.MenuItemExists(m_MenuIndex, k); });
    } else {
        if (ctl.MenuItemExists(m_MenuIndex, Key)) RaiseControlError(code::DuplicateKey, tag::cPopMenuItems);
        if (isNumericText(Key)) RaiseControlError(code::TypeMismatch, tag::cPopMenuItems);
        key = Key;
    }
    // Greater than 0, not 0: an item on icon 0 keeps -1 for its disabled and hover icons.
    if (IconDisabled == -1 && Icon > 0) IconDisabled = Icon;
    if (IconHover == -1 && Icon > 0) IconHover = Icon;
    std::int16_t style = checkedInt16(Style);
    std::int16_t pos = ctl.AddMenuItem(m_MenuIndex, key, Caption, Checked, Enabled, Icon, IconDisabled, IconHover,
                                       Indent, ItemData, style, SubMenuName, Tag, ToolTipText, HotKey, Infrequent);
    return std::make_shared<cPopMenuItem>(m_hWndControl, m_MenuIndex, pos);
}

std::shared_ptr<cPopMenuItem> cPopMenuItems::Add(PopMenuItemStyleConstants Style, std::u16string Caption,
                                                 VBool Checked, VBool Enabled, std::int16_t Icon,
                                                 std::int16_t IconDisabled, std::int16_t IconHover, VBool Infrequent,
                                                 std::u16string SubMenuName, std::u16string Key, std::int16_t Indent,
                                                 Variant ItemData, std::u16string Tag, std::u16string ToolTipText,
                                                 std::u16string HotKey) {
    std::int32_t style = Style;
    return Add(style, Caption, Checked, Enabled, Icon, IconDisabled, IconHover, Infrequent, SubMenuName, Key, Indent,
               ItemData, Tag, ToolTipText, HotKey);
}

void cPopMenuItems::Clear() {
    Velmora30& ctl = GetControl();
    ctl.CloseLevelsShowing(m_MenuIndex, m_MenuIndex);
    ctl.ClearMenuItems(m_MenuIndex);
}

std::int32_t cPopMenuItems::Count() { return GetControl().MenuItemCount(m_MenuIndex); }

std::shared_ptr<cPopMenuItem> cPopMenuItems::Item(const Variant& Index) {
    Velmora30& ctl = GetControl();
    std::int16_t pos = ResolveIndex(
        Index, [&] { return ctl.MenuItemCount(m_MenuIndex); },
        [&](const std::u16string& k) { return ctl.FindMenuItemIndex(m_MenuIndex, k); });
    if (pos <= 0) return nullptr;
    return std::make_shared<cPopMenuItem>(m_hWndControl, m_MenuIndex, pos);
}

void cPopMenuItems::Remove(const Variant& Index) {
    Velmora30& ctl = GetControl();
    std::int16_t pos = ResolveIndex(
        Index, [&] { return ctl.MenuItemCount(m_MenuIndex); },
        [&](const std::u16string& k) { return ctl.FindMenuItemIndex(m_MenuIndex, k); });
    if (pos <= 0) return;
    ctl.CloseLevelsShowing(m_MenuIndex, m_MenuIndex);
    ctl.RemoveMenuItem(m_MenuIndex, pos);
}

}  // namespace vm
