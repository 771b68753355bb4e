// Showing menus and the item events to the host. The open-menu list and the closing paths are
// MenuLifetime's (interaction/menu_lifetime.cpp).
#include "control/velmora30.h"
#include "interaction/hooks.h"
#include "interaction/menu_level.h"
#include "runtime/tokens.h"
#include "presentation/level.h"
#include "presentation/show_level.h"

namespace vm {

namespace {

constexpr const char16_t* kMenuTag = u"qorVelmora";

RGBTriple tripleOf(std::int32_t rgbLong) {
    return RGBTriple{rgbLong & 0xFF, (rgbLong >> 8) & 0xFF, (rgbLong >> 16) & 0xFF};
}

}  // namespace

// ---------------------------------------------------------------- showing

Handle Velmora30::fShowSubMenu(std::int16_t lMenuIndex, float& X, float& Y, std::int32_t width,
                               std::int16_t levelFlag, Handle hWndParentMenu, const std::u16string& key) {
    try {
        const tMenuInfo& record = store().MenuRecord(lMenuIndex);

        ShowLevelState st;
        st.defaultFont = m_DefaultMenuItemFont;
        LevelLook& look = st.look;
        look.style = m_VisualStyle;
        look.theme = m_Theme;
        look.iconColumnWidth = m_IconColumnWidth;
        look.imageWidth = m_ImageWidth;
        look.imageHeight = m_ImageHeight;
        look.spacing = m_MenuItemSpacing;
        look.rightToLeft = m_RightToLeft != VFalse;
        // Under high contrast the system's colours, and no blended shadow, as the system menu.
        look.highContrast = platform().IsHighContrast();
        look.menuShadows = m_MenuShadows != VFalse && !look.highContrast;
        look.icons.hIML = static_cast<Handle>(m_hIML);
        look.icons.imageList = m_ptrVb6ImageList;
        st.twipsPerPixelX = TwipsPerPixelX();
        st.twipsPerPixelY = TwipsPerPixelY();
        st.toolTipPreTime = m_ToolTipPreTime;
        st.toolTipPostTime = m_ToolTipPostTime;
        st.hWndControl = static_cast<Handle>(m_hWnd);
        st.margins = m_MemDCMargins.get();
        st.clearToolTip = [this] {
            if (m_ToolTipForm) ClearToolTip();
        };
        st.themeFaceColor = tripleOf(m_ThemeFaceColor);

        ShowLevelMenu menu;
        menu.menuIndex = lMenuIndex;
        menu.menuKey = record.cMKey;
        menu.items = paintItemsOf(record);
        menu.record = &record;

        const ShowLevelResult r = vm::buildLevel(st, menu, X, Y, width, levelFlag, hWndParentMenu, key);
        if (r.hwnd == 0 && r.window && r.window->isLoaded()) {
            // A level whose building failed after its window was made (the platform refused a
            // drawing object, say) is never shown: it must not keep the keyboard as a hook client
            // nor hold its window and drawing objects.
            if (auto level = std::dynamic_pointer_cast<MenuLevel>(r.window))
                level->CloseLevel(false);
            else
                r.window->Unload();
        }

        m_IconColumnWidth = look.iconColumnWidth;
        m_ThemeFaceColor = static_cast<std::int32_t>(st.themeFaceColor.color());
        // Written straight into the record: the handle is no change the hot-key index cares about.
        if (r.hwnd != 0) m_Menus[static_cast<std::size_t>(lMenuIndex - 1)].cMHwnd = static_cast<std::int32_t>(r.hwnd);
        return r.hwnd;
    } catch (const AutomationError&) {
        return 0;
    }
}

void Velmora30::PopUpMenu(const std::u16string& lMenuKey, float X, float Y) {
    const std::int16_t index = FindMenuIndex(lMenuKey);
    if (index == 0) return;
    fShowSubMenu(index, X, Y, 0, 0, 0, u"");
}

Handle Velmora30::ShowSubMenuByKey(const std::u16string& key, Handle parent, float x, float y) {
    Rect rc;
    platform().GetWindowRect(parent, rc);
    float sx = (x + static_cast<float>(rc.left)) * TwipsPerPixelX();
    float sy = (y + static_cast<float>(rc.top)) * TwipsPerPixelY();
    const std::int16_t index = FindMenuIndex(key);
    if (index == 0) return 0;
    return fShowSubMenu(index, sx, sy, 0, 0, parent, u"");
}

// ---------------------------------------------------------------- the open-menu list and closing
// The list and the closing paths are MenuLifetime's; the control answers its levels through it.

void Velmora30::AddOpenMenu(Handle h) { MenuLifetime::AddOpenMenu(h); }

void Velmora30::RemoveOpenMenu(Handle h) { MenuLifetime::RemoveOpenMenu(h); }

void Velmora30::UnloadMenuWindow(Handle h) { MenuLifetime::UnloadMenuWindow(h); }

void Velmora30::CloseChildOf(Handle h) { MenuLifetime::CloseChildOf(h); }

bool Velmora30::copyMenuRecord(std::int16_t menuIndex, tMenuInfo& out) const {
    if (menuIndex < 1 || menuIndex > m_MenuCount) return false;
    out = store().MenuRecord(menuIndex);
    return true;
}

void Velmora30::WindowDestroyed() {
    // The window still exists while it is being destroyed, so the levels still find their control
    // and leave the open-menu list as on any other close; afterwards none of them could.
    if (terminated_ || m_hWnd == 0) return;
    CloseMenusOf(static_cast<Handle>(m_hWnd));
    ClearToolTip();
}

void Velmora30::CloseLevelsShowing(std::int16_t first, std::int16_t last) {
    MenuLifetime::CloseLevelsShowing(static_cast<Handle>(m_hWnd), first, last);
}

void Velmora30::CloseMenus() {
    KillAllMenus();
    ClearToolTip();
}

// The tooltip goes with the menus: left up, it would stay on the screen with nothing to take it
// down. (The other controls' levels take their own tooltips as they unload.)
void Velmora30::HideMenus() {
    KillAllMenus();
    ClearToolTip();
}

// Like Menus.Clear, the levels showing the menus go first: a level left up would name, in its
// events, whatever menu the host adds at its position next.
void Velmora30::ClearAll() {
    if (m_MenuCount <= 0) return;
    CloseLevelsShowing(1, m_MenuCount);
    ClearMenus();
}

// ---------------------------------------------------------------- events

void Velmora30::RaiseMenuItemEvent(std::int16_t MenuIndex, std::int16_t MenuItemIndex, const std::u16string& name,
                                   std::int16_t Button, std::int16_t Shift, float X, float Y, bool closeFirst) {
    const std::int32_t token = token_;
    if (closeFirst) CloseBeforeClick(this);
    KeystrokeReachesHost();
    // A handler that ran meanwhile may have terminated or destroyed this control.
    if (token != 0 && tokenTable<Velmora30>().resolve(token) != this) return;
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

void Velmora30::raiseClick(std::int16_t MenuIndex, std::int16_t MenuItemIndex) {
    RaiseMenuItemEvent(MenuIndex, MenuItemIndex, u"MenuItemClick", 0, 0, 0, 0, false);
}

// ---------------------------------------------------------------- hot keys

bool Velmora30::ProcessHotKey(std::int32_t VirtualKey, bool KeyUp, bool AltDown, bool ShiftDown) {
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
