#include "control/velmora30.h"
#include "control/collections/collection_support.h"
#include "control/collections/collections.h"
#include "model/control_error.h"

namespace vm {

Velmora30& cPopMenus::GetControl() { return getControlOf(m_hWndControl, tag::cMenus); }

std::shared_ptr<cPopMenu> cPopMenus::Add(const std::u16string& Key, std::int16_t Style, VBool DisplayInfrequents) {
    Velmora30& ctl = GetControl();
    std::u16string key;
    if (Key.empty()) {
        key = GeneratedKey(u"M", ctl.MenuCount(), [&](const std::u16string& k) { return ctl.MenuExists(k); });
    } else {
        // The duplicate test comes first: an existing numeric key reports 457, not 13.
        if (ctl.MenuExists(Key)) RaiseControlError(code::DuplicateKey, tag::cMenus);
        if (isNumericText(Key)) RaiseControlError(code::TypeMismatch, tag::cMenus);
        key = Key;
    }
    std::int16_t pos = ctl.AddMenu(Style, key, DisplayInfrequents);
    return std::make_shared<cPopMenu>(m_hWndControl, pos);
}

void cPopMenus::Clear() {
    Velmora30& ctl = GetControl();
    ctl.CloseLevelsShowing(1, ctl.MenuCount());
    ctl.ClearMenus();
}

std::int32_t cPopMenus::Count() { return GetControl().MenuCount(); }

VBool cPopMenus::Exists(const Variant& Index) {
    GetControl();
    try {
        return Item(Index) ? VTrue : VFalse;
    } catch (...) {  // every failure inside Item answers False, not only the automation errors
        return VFalse;
    }
}

std::shared_ptr<cPopMenu> cPopMenus::Item(const Variant& Index) {
    Velmora30& ctl = GetControl();
    std::int16_t pos = ResolveIndex(
        Index, [&] { return ctl.MenuCount(); }, [&](const std::u16string& k) { return ctl.FindMenuIndex(k); });
    if (pos <= 0) return nullptr;
    return std::make_shared<cPopMenu>(m_hWndControl, pos);
}

void cPopMenus::Remove(const Variant& Index) {
    Velmora30& ctl = GetControl();
    std::int16_t pos = ResolveIndex(
        Index, [&] { return ctl.MenuCount(); }, [&](const std::u16string& k) { return ctl.FindMenuIndex(k); });
    if (pos <= 0) return;
    ctl.CloseLevelsShowing(pos, ctl.MenuCount());  // the menus after it move up a place
    ctl.RemoveMenu(pos);
}

Velmora30& cPopMenu::GetControl() { return getControlOf(m_hWndControl, tag::cPopMenu); }

std::shared_ptr<cPopMenuItems> cPopMenu::MenuItems() {
    GetControl();
    return std::make_shared<cPopMenuItems>(m_hWndControl, m_MenuIndex);
}

}  // namespace vm
