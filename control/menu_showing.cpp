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
        // A copy taken before any host code runs: an image list, or a handler run while the level
        // is built, may change the store and free its record.
        const auto record = std::make_shared<const tMenuInfo>(store().MenuRecord(lMenuIndex));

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
        menu.menuKey = record->cMKey;
        menu.items = LevelItems(record);

        const ShowLevelResult r = vm::buildLevel(st, std::move(menu), X, Y, width, levelFlag, hWndParentMenu, key);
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
        // A level still up after its building shows a menu the host left in place (removing or
        // clearing closes the levels of the menus it moves), yet the count is checked all the same.
        if (r.hwnd != 0 && lMenuIndex <= m_MenuCount) m_Menus[static_cast<std::size_t>(lMenuIndex - 1)].cMHwnd = static_cast<std::int32_t>(r.hwnd);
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
    // Compared binary, as the host's event names are spelled.
    std::optional<ItemEventKind> kind;
    if (name == u"MenuItemClick")
        kind = ItemEventKind::Click;
    else if (name == u"MenuItemMouseDown")
        kind = ItemEventKind::MouseDown;
    else if (name == u"MenuItemMouseMove")
        kind = ItemEventKind::MouseMove;
    else if (name == u"MenuItemMouseUp")
        kind = ItemEventKind::MouseUp;
    deliverItemEvent(static_cast<Handle>(m_hWnd), ItemEvent{kind, MenuIndex, MenuItemIndex, Button, Shift, X, Y},
                     closeFirst);
}

void Velmora30::raiseItemEvent(const ItemEvent& e) {
    // Copies: the host's handler may change the store, or end the control.
    const std::u16string menuKey = store().MenuRecord(e.menuIndex).cMKey;
    const std::u16string itemKey = store().ItemRecord(e.menuIndex, e.itemIndex).cMIKey;
    Velmora30Events* ev = events_;
    if (!ev || !e.kind) return;
    switch (*e.kind) {
        case ItemEventKind::Click:
            ev->MenuItemClick(e.menuIndex, menuKey, e.itemIndex, itemKey);
            break;
        case ItemEventKind::MouseDown:
            ev->MenuItemMouseDown(e.menuIndex, menuKey, e.itemIndex, itemKey, e.button, e.shift, e.x, e.y);
            break;
        case ItemEventKind::MouseMove:
            ev->MenuItemMouseMove(e.menuIndex, menuKey, e.itemIndex, itemKey, e.button, e.shift, e.x, e.y);
            break;
        case ItemEventKind::MouseUp:
            ev->MenuItemMouseUp(e.menuIndex, menuKey, e.itemIndex, itemKey, e.button, e.shift, e.x, e.y);
            break;
    }
}

void Velmora30::raiseClick(std::int16_t MenuIndex, std::int16_t MenuItemIndex) {
    deliverItemEvent(static_cast<Handle>(m_hWnd), ItemEvent{ItemEventKind::Click, MenuIndex, MenuItemIndex}, false);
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
