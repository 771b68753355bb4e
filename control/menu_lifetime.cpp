// Showing menus, the open-menu list, every way menus close, and the item events to the host.
#include <algorithm>

#include "control/velmora30.h"
#include "interaction/menu_level.h"
#include "platform/runtime/tokens.h"
#include "presentation/level.h"
#include "presentation/show_level.h"

namespace vm {

namespace {

// Menu levels open by index or key through fShowSubMenu, which hands the control's settings to the
// free function of that name and takes back the values it may have changed. AddOpenMenu and
// RemoveOpenMenu keep this control's list of open handles, but closing does not go by that list:
// it walks the loaded forms and picks menu windows by this tag, so it reaches other controls'
// menus too. Item events leave through RaiseMenuItemEvent, which can close the menus first. Hot
// keys end in the same method by way of raiseClick.
constexpr const char16_t* kMenuTag = u"qorVelmora";

// Red sits in the low byte: 0x00C0A080 becomes {0x80, 0xA0, 0xC0}. Bits above the low 24 are
// dropped.
RGBTriple tripleOf(std::int32_t rgbLong) {
    return RGBTriple{rgbLong & 0xFF, (rgbLong >> 8) & 0xFF, (rgbLong >> 16) & 0xFF};
}

}  // namespace

// ---------------------------------------------------------------- showing

Handle Velmora30::fShowSubMenu(std::int16_t lMenuIndex, float& X, float& Y, std::int32_t width,
                               std::int16_t levelFlag, Handle hWndParentMenu, const std::u16string& key) {
    // Only an AutomationError turns into the result 0; other exceptions pass through to the
    // caller.
    try {
        const tMenuInfo& record = store().MenuRecord(lMenuIndex);

        // A working copy of the settings. The icon column width and the theme face colour are
        // copied back after the call; changes to other fields of st are dropped.
        ShowLevelState st;
        st.defaultFont = m_DefaultMenuItemFont;
        st.spacing = m_MenuItemSpacing;
        st.imageWidth = m_ImageWidth;
        st.imageHeight = m_ImageHeight;
        st.menuShadows = m_MenuShadows != VFalse;
        st.rightToLeft = m_RightToLeft != VFalse;
        st.twipsPerPixelX = m_TwipsPerPixelX;
        st.twipsPerPixelY = m_TwipsPerPixelY;
        st.toolTipPreTime = m_ToolTipPreTime;
        st.toolTipPostTime = m_ToolTipPostTime;
        st.theme = m_Theme;
        st.visualStyle = m_VisualStyle;
        st.hWndControl = static_cast<Handle>(m_hWnd);
        st.hIML = static_cast<Handle>(m_hIML);
        st.imageList = m_ptrVb6ImageList;
        st.margins = m_MemDCMargins.get();
        // The tooltip window may be held by the control, by tip_ or by both, so either one is
        // reason enough to clear.
        st.clearToolTip = [this] {
            if (m_ToolTipForm || tip_.m_ToolTipForm) ClearToolTip();
        };
        st.iconColumnWidth = m_IconColumnWidth;
        st.themeFaceColor = tripleOf(m_ThemeFaceColor);

        ShowLevelMenu menu;
        menu.menuIndex = lMenuIndex;
        menu.menuKey = record.cMKey;
        menu.items = paintItemsOf(record);
        menu.record = &record;

        const ShowLevelResult r = vm::fShowSubMenu(st, menu, X, Y, width, levelFlag, hWndParentMenu, key);

        // These two carry over from one level to the next. When the call throws, this is skipped
        // and the control keeps its earlier values.
        m_IconColumnWidth = st.iconColumnWidth;
        m_ThemeFaceColor = static_cast<std::int32_t>(st.themeFaceColor.color());
        // Written straight into the record: the handle is no change the hot-key index cares about.
        if (r.hwnd != 0) m_Menus[static_cast<std::size_t>(lMenuIndex - 1)].cMHwnd = static_cast<std::int32_t>(r.hwnd);
        return r.hwnd;
    } catch (const AutomationError&) {
        return 0;
    }
}

// The zeros mean no parent window and no given width. X and Y are this method's own copies, so the
// position fShowSubMenu writes back does not reach the caller.
void Velmora30::PopUpMenu(const std::u16string& lMenuKey, float X, float Y) {
    const std::int16_t index = FindMenuIndex(lMenuKey);
    if (index == 0) return;
    fShowSubMenu(index, X, Y, 0, 0, 0, u"");
}

// x and y are pixels from the parent window's top-left corner and become screen twips here. With x
// 150, a parent at 200 and 15 twips per pixel, sx is (150 + 200) * 15 = 5250.
Handle Velmora30::ShowSubMenuByKey(const std::u16string& key, Handle parent, float x, float y) {
    Rect rc;
    platform().GetWindowRect(parent, rc);
    float sx = (x + static_cast<float>(rc.left)) * static_cast<float>(m_TwipsPerPixelX);
    float sy = (y + static_cast<float>(rc.top)) * static_cast<float>(m_TwipsPerPixelY);
    const std::int16_t index = FindMenuIndex(key);
    if (index == 0) return 0;
    return fShowSubMenu(index, sx, sy, 0, 0, parent, u"");
}

// ---------------------------------------------------------------- the open-menu list

void Velmora30::AddOpenMenu(Handle h) {
    // RemoveOpenMenu leaves this handle as it is; KillAllMenus sets it back to 0.
    m_hWndLastMenu = static_cast<std::int32_t>(h);
    m_OpenMenus.push_back(static_cast<std::int32_t>(h));
    m_OpenMenuCount = static_cast<std::int16_t>(m_OpenMenus.size());
}

// A handle that is not in the list is ignored, so a second call for the same window does no harm.
// The order of the remaining handles is kept.
void Velmora30::RemoveOpenMenu(Handle h) {
    try {
        auto it = std::find(m_OpenMenus.begin(), m_OpenMenus.end(), static_cast<std::int32_t>(h));
        if (it == m_OpenMenus.end()) return;
        if (m_OpenMenus.size() == 1) {
            m_OpenMenus.clear();
            m_OpenMenuCount = 0;
            return;
        }
        m_OpenMenus.erase(it);
        m_OpenMenuCount = static_cast<std::int16_t>(m_OpenMenus.size());
    } catch (...) {
    }
}

// The list is copied into openHandles_ on every call. A caller may therefore close menus while
// walking the result, since RemoveOpenMenu changes m_OpenMenus only, but the next call to
// OpenMenus overwrites what the reference shows.
const std::vector<Handle>& Velmora30::OpenMenus() const {
    openHandles_.assign(m_OpenMenus.begin(), m_OpenMenus.end());
    return openHandles_;
}

// Menu indexes start at 1. When the result is false, out is left untouched.
bool Velmora30::CopyMenuRecord(std::int16_t menuIndex, tMenuInfo& out) const {
    if (menuIndex < 1 || menuIndex > m_MenuCount) return false;
    out = store().MenuRecord(menuIndex);
    return true;
}

// ---------------------------------------------------------------- closing

void Velmora30::UnloadMenuWindow(Handle h) {
    try {
        // The shared pointer keeps the form alive until its own closing code has returned. A
        // handle without a loaded form, or a form with another tag, is ignored.
        std::shared_ptr<Form> f = findLoadedForm(h);
        if (!f || f->Tag != kMenuTag) return;
        if (auto level = std::dynamic_pointer_cast<MenuLevel>(f)) {
            level->CloseLevel(false);
        } else {
            // A bare menu window (no interaction installed) has no CloseLevel of its own.
            RemoveOpenMenu(h);
            f->Unload();
        }
    } catch (...) {
    }
}

// h is the child's own handle: the search finds the level that has h as its child and lets that
// parent close it.
void Velmora30::CloseChildOf(Handle h) {
    try {
        for (Form* f : loadedForms()) {
            if (!f->isLoaded() || f->Tag != kMenuTag) continue;
            auto* level = dynamic_cast<MenuLevel*>(f);
            if (level && level->m_hWndChild == h) {
                level->CloseChild();
                return;
            }
        }
    } catch (...) {
    }
}

void Velmora30::KillAllMenus() {
    m_hWndLastMenu = 0;
    // Errors are dropped, so Terminate can go on to release its resources after this call.
    try {
        // The snapshot keeps every form alive; children their parents have unloaded are skipped.
        for (Form* f : loadedForms()) {
            if (!f->isLoaded() || f->Tag != kMenuTag) continue;
            if (auto* level = dynamic_cast<MenuLevel*>(f)) {
                level->CloseLevel(false);
            } else {
                // The handle is read before Unload, while the window still exists.
                RemoveOpenMenu(f->hWnd());
                f->Unload();
            }
        }
    } catch (...) {
    }
}

void Velmora30::CloseLevelsShowing(std::int16_t first, std::int16_t last) {
    try {
        for (Form* f : loadedForms()) {  // the snapshot keeps every form alive
            auto* level = dynamic_cast<MenuLevel*>(f);
            if (!level || !f->isLoaded() || f->Tag != kMenuTag) continue;
            if (level->m_MenuIndex < first || level->m_MenuIndex > last) continue;
            const Handle h = f->hWnd();
            level->m_ShownRecordChanged = true;
            CloseChildOf(h);  // a child level: its parent lets it go
            if (findLoadedForm(h)) UnloadMenuWindow(h);
        }
    } catch (...) {
    }
}

void Velmora30::CloseMenus() {
    KillAllMenus();
    ClearToolTip();
}

void Velmora30::HideMenus() { KillAllMenus(); }

void Velmora30::ClearAll() {
    if (m_MenuCount > 0) ClearMenus();
}

// ---------------------------------------------------------------- events

void Velmora30::RaiseMenuItemEvent(std::int16_t MenuIndex, std::int16_t MenuItemIndex, const std::u16string& name,
                                   std::int16_t Button, std::int16_t Shift, float X, float Y, bool closeFirst) {
    if (closeFirst) {
        // Kept in a local because the control may be gone after DoEvents. The test below then uses
        // only this value and the address in this, without reading a member.
        const std::int32_t token = token_;
        CloseMenus();
        DoEvents();
        // A handler that ran meanwhile may have terminated or destroyed this control.
        if (token != 0 && tokenTable<Velmora30>().resolve(token) != this) return;
    }
    // An unknown event name returns before the store is read.
    enum class Kind { Click, Down, Move, Up } kind;
    if (name == u"MenuItemClick")
        kind = Kind::Click;
    else if (name == u"MenuItemMouseDown")
        kind = Kind::Down;
    else if (name == u"MenuItemMouseMove")
        kind = Kind::Move;
    else if (name == u"MenuItemMouseUp")
        kind = Kind::Up;
    else
        return;

    // Copies: the host's handler may change the store, or end the control.
    const std::u16string menuKey = store().MenuRecord(MenuIndex).cMKey;
    const std::u16string itemKey = store().ItemRecord(MenuIndex, MenuItemIndex).cMIKey;
    // No member is read once the handler has been called, so the handler is free to destroy the
    // control.
    Velmora30Events* ev = events_;
    if (!ev) return;
    switch (kind) {
        case Kind::Click:
            ev->MenuItemClick(MenuIndex, menuKey, MenuItemIndex, itemKey);
            break;
        case Kind::Down:
            ev->MenuItemMouseDown(MenuIndex, menuKey, MenuItemIndex, itemKey, Button, Shift, X, Y);
            break;
        case Kind::Move:
            ev->MenuItemMouseMove(MenuIndex, menuKey, MenuItemIndex, itemKey, Button, Shift, X, Y);
            break;
        case Kind::Up:
            ev->MenuItemMouseUp(MenuIndex, menuKey, MenuItemIndex, itemKey, Button, Shift, X, Y);
            break;
    }
}

// A click event carries no button, shift state or position, so the zeros go unused. Menus are left
// open because closeFirst is false.
void Velmora30::raiseClick(std::int16_t MenuIndex, std::int16_t MenuItemIndex) {
    RaiseMenuItemEvent(MenuIndex, MenuItemIndex, u"MenuItemClick", 0, 0, 0, 0, false);
}

// ---------------------------------------------------------------- hot keys

bool Velmora30::ProcessHotKey(std::int32_t VirtualKey, bool KeyUp, bool AltDown, bool ShiftDown) {
    // Built anew for each key. The index outlives the call in hotKeys_, and the revision tells
    // whether the store has changed since the index was made.
    HotKeyContext ctx;
    ctx.store = &store();
    ctx.hostActive = IsHostActive();
    ctx.enabled = m_Enabled != VFalse;
    ctx.index = &hotKeys_;
    ctx.revision = Revision();
    ctx.raiseClick = [this](std::int16_t m, std::int16_t i) { raiseClick(m, i); };
    return vm::ProcessHotKey(ctx, VirtualKey, KeyUp, AltDown, ShiftDown);
}

}  // namespace vm
