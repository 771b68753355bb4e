// MenuLevel, one open menu level: its life, its rows and its events. The pointer, the cascade,
// the routed messages, the keys and the tooltip are in the menu_level_*.cpp files beside it.
#include "interaction/menu_level.h"

#include "interaction/hooks.h"
#include "interaction/level_accessible.h"
#include "model/control_error.h"
#include "runtime/tokens.h"

namespace vm {

MenuLevel::MenuLevel() {
    MenuUnloadedTimer.OnTimer = [this] { menuUnloadedTick(); };
    ToolTipPreTimer.OnTimer = [this] { preTick(); };
    ToolTipPostTimer.OnTimer = [this] { postTick(); };
    TipDisplayTimer.OnTimer = [this] { displayTick(); };
}

MenuLevel::~MenuLevel() {
    if (token_) tokenTable<MenuLevel>().remove(token_);
}

// Has to run before the first menu is shown: windows made by the factory earlier are not
// MenuLevels and have none of this behaviour.
void MenuLevel::install() {
    menuWindowFactory() = []() -> std::shared_ptr<frmMenu> { return std::make_shared<MenuLevel>(); };
}

// ---------------------------------------------------------------- life

void MenuLevel::OnLoad() {
    frmMenu::OnLoad();
    token_ = tokenTable<MenuLevel>().add(this);
    try {
        subclassServer().SetWindowProperty(static_cast<std::int32_t>(m_hWndMB), kLevelTokenProperty, token_);
    } catch (const AutomationError&) {
    }
    HookAddMenu(token_, static_cast<std::int32_t>(m_hWndMB));
    m_CurItem = -1;
    AttachLevelAccessible(*this);
}

void MenuLevel::OnUnload() {
    // Whatever unloads the window (CloseLevel, the unload message, or the window destroyed from
    // outside), the level leaves the open-menu list, its parent forgets it, and nothing may route
    // to it or resolve its token afterwards.
    TrapErrors([&] { leaveOwnerAndParent(); });
    // Nor may the tooltip it put up stay: HideMenus, ClearAll and a removal close levels without
    // a word to the tooltip, and other controls' levels close with KillAllMenus too.
    TrapErrors([&] {
        if (MenuOwner* owner = cMenuPanel()) owner->clearToolTipOf(m_hWndMB);
    });
    DetachLevelAccessible(*this);
    subclassServer().DetachAll(this);
    m_Subclassed = false;
    HookRemoveMenu(token_);
    tokenTable<MenuLevel>().remove(token_);
    frmMenu::OnUnload();
}

const tMenuInfo& MenuLevel::menuInfo() const {
    static const tMenuInfo kNone;  // no items, the empty record at position 0
    return m_MenuInfo ? *m_MenuInfo : kNone;
}

void MenuLevel::InitMenu(InitArgs a) {
    // One record serves painting and everything else; only a level made from painting items
    // alone looks for its menu's full record in the control's store.
    if (!m_MenuInfo && !a.items.fromPaintItems()) m_MenuInfo = a.items.menu();
    if (!m_MenuInfo) {
        tMenuInfo copy;
        MenuOwner* owner = menuOwnerOfWindow(a.hWndControl);
        if (owner && owner->copyMenuRecord(a.menuIndex, copy) &&
            copy.cMMenuItemsCount == static_cast<std::int16_t>(a.items.size())) {
            m_MenuInfo = std::make_shared<const tMenuInfo>(std::move(copy));
        } else {
            // No control to copy from: the painting view is all there is (no keys, submenus or tips).
            auto own = std::make_shared<tMenuInfo>(*a.items.menu());
            own->cMKey = a.menuKey;
            m_MenuInfo = std::move(own);
        }
    }
    frmMenu::InitMenu(std::move(a));
    AttachMessages();
    if (scroll_) {
        scroller_ = std::make_unique<LevelScroll>(*this, *scroll_);
        // The wheel comes to the window under the pointer or to the control's; either scrolls.
        try {
            subclassServer().AttachMessage(this, static_cast<std::int32_t>(m_hWndMB), msg::WM_MOUSEWHEEL);
            subclassServer().AttachMessage(this, static_cast<std::int32_t>(m_hWndControl), msg::WM_MOUSEWHEEL);
        } catch (const AutomationError&) {
        }
    }
}

// Returns null once the control is gone. The error is raised and caught in here, so callers test
// the pointer and need no handler of their own.
MenuOwner* MenuLevel::cMenuPanel() {
    try {
        if (MenuOwner* owner = menuOwnerOfWindow(m_hWndControl)) return owner;
        RaiseControlError(code::ObjectUnloaded, tag::cMenuPanel);
    } catch (const AutomationError&) {
        // "Object has been unloaded.": handled here; callers skip their control-side steps.
    }
    return nullptr;
}

// ---------------------------------------------------------------- geometry

std::int16_t MenuLevel::itemCount() const {
    const tMenuInfo& m = menuInfo();
    const auto stored = static_cast<std::int16_t>(m.cMMenuItems.size() - 1);
    return std::min(m.cMMenuItemsCount, stored);
}

const RowLayout& MenuLevel::rows() {
    if (!look().rows) {
        // A level not built by fShowSubMenu: lay its rows out the way sizing does.
        std::vector<SizingRow> items;
        for (std::int16_t i = 1; i <= itemCount(); ++i)
            items.push_back(SizingRow{item(i).cMIVisible != VFalse, takesARow(item(i).cMIStyle)});
        setRows(std::make_shared<const RowLayout>(layOutRows(
            items, look().spacing, rowHeight(static_cast<std::int32_t>(TextHeight(u"Wg")), look().imageHeight))));
    }
    return *look().rows;
}

std::int16_t MenuLevel::ItemFromY(float y) {
    // Sub-menu items and separators can never be pressed: a caption band under them still can.
    const LevelRow* row = rows().rowAt(y, [&](const LevelRow& r) {
        return r.item <= itemCount() && !r.separator && item(r.item).cMIStyle == tsMenuCaption;
    });
    return row && item(row->item).cMIEnabled != VFalse ? row->item : 0;
}

std::int16_t MenuLevel::ItemBandTop(std::int16_t index) {
    if (index < 1 || index > itemCount()) return 0;
    if (const LevelRow* row = rows().find(index)) return static_cast<std::int16_t>(row->top);
    // An invisible item sits where the next visible one would start.
    for (const LevelRow& row : rows().rows)
        if (row.item > index) return static_cast<std::int16_t>(row.top);
    return static_cast<std::int16_t>(rows().height);
}

bool MenuLevel::selectable(std::int16_t i) const {
    const tMenuItemInfo& it = item(i);
    return it.cMIVisible != VFalse && takesARow(it.cMIStyle);
}

PaintItem MenuLevel::paintItem(std::int16_t i) const { return paintItemOf(item(i)); }

void MenuLevel::paintItemHighlighted(std::int16_t i, int bandTop, bool byPointer) {
    const PaintItem p = paintItem(i);
    const IconSource icons = look().icons;
    PaintHighlight(bandTop, byPointer ? GetHoverIcon(p, icons) : GetKeyboardIcon(p, icons), p);
    litItem_ = i;
    announceLevelFocus(*this, i);
}

// Turns a position inside the window into screen twips: x = 10 in a window whose left edge is at
// 200 gives 210 pixels, or 3150 at 15 twips per pixel. Without a control the global scale is used.
void MenuLevel::screenTwips(float x, float y, float& xTw, float& yTw) {
    Rect rc;
    platform().GetWindowRect(m_hWndMB, rc);
    MenuOwner* owner = menuOwnerOfWindow(m_hWndControl);
    const float tx = owner ? owner->TwipsPerPixelX() : static_cast<float>(twipsPerPixelX());
    const float ty = owner ? owner->TwipsPerPixelY() : static_cast<float>(twipsPerPixelY());
    xTw = (x + static_cast<float>(rc.left)) * tx;
    yTw = (y + static_cast<float>(rc.top)) * ty;
}

// Asks for the cursor's present position instead of relying on a message's coordinates, which may
// be older or belong to another window. The relative point is filled in even when the cursor is
// outside.
bool MenuLevel::cursorInside(vm::Point* rel) {
    vm::Point c;
    Rect rc;
    Platform& p = platform();
    p.GetCursorPos(c);
    p.GetWindowRect(m_hWndMB, rc);
    if (rel) *rel = vm::Point{c.x - rc.left, c.y - rc.top};
    return rc.contains(c);
}

void MenuLevel::raise(std::int16_t itemIndex, ItemEventKind kind, int button, int shift, float xTw, float yTw) {
    if (cMenuPanel())
        deliverItemEvent(m_hWndControl, ItemEvent{kind, m_MenuIndex, itemIndex, static_cast<std::int16_t>(button),
                                                  static_cast<std::int16_t>(shift), xTw, yTw},
                         false);
}

}  // namespace vm
