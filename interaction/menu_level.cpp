#include "interaction/menu_level.h"

#include <algorithm>
#include <utility>

#include "interaction/hooks.h"
#include "interaction/level_accessible.h"
#include "interaction/menu_lifetime.h"
#include "keyboard/hot_keys.h"
#include "model/control_error.h"
#include "runtime/automation.h"
#include "runtime/tokens.h"
#include "presentation/item_paint.h"

namespace vm {

namespace {

constexpr std::int32_t kControlMouseMove = msg::WM_MOUSEMOVE, kControlButtonUp = msg::WM_LBUTTONUP;

bool isBandStyle(std::int16_t style) { return style == tsMenuCaption || style == tsSubMenu; }

}  // namespace

MenuLevel::MenuLevel() {
    MenuUnloadedTimer.OnTimer = [this] { menuUnloadedTick(); };
    ToolTipPreTimer.OnTimer = [this] { preTick(); };
    ToolTipPostTimer.OnTimer = [this] { postTick(); };
    TipDisplayTimer.OnTimer = [this] { displayTick(); };
}

MenuLevel::~MenuLevel() {
    if (token_) tokenTable<MenuLevel>().remove(token_);
}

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
    if (!m_MenuInfo) m_MenuInfo = a.record;
    if (!m_MenuInfo) {
        tMenuInfo copy;
        MenuOwner* owner = menuOwnerOfWindow(a.hWndControl);
        if (owner && owner->copyMenuRecord(a.menuIndex, copy) &&
            copy.cMMenuItemsCount == static_cast<std::int16_t>(a.items.size())) {
            m_MenuInfo = std::make_shared<const tMenuInfo>(std::move(copy));
        } else {
            // No control to copy from: the painting view is all there is (no keys, submenus or tips).
            copy = tMenuInfo();
            copy.cMKey = a.menuKey;
            for (const PaintItem& p : a.items) {
                tMenuItemInfo it;
                it.cMICaption = p.caption;
                it.cMIHotKey = p.hotKey;
                it.cMIVisible = toVBool(p.visible);
                it.cMIEnabled = toVBool(p.enabled);
                it.cMIChecked = toVBool(p.checked);
                it.cMIStyle = p.style;
                it.cMIIconIndex = p.iconIndex;
                it.cMIIconDisabledIndex = p.iconDisabledIndex;
                it.cMIIconHoverIndex = p.iconHoverIndex;
                it.cMIForeColor = p.foreColor;
                copy.cMMenuItems.push_back(std::move(it));
            }
            copy.cMMenuItemsCount = static_cast<std::int16_t>(a.items.size());
            m_MenuInfo = std::make_shared<const tMenuInfo>(std::move(copy));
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

namespace {

// The six messages a level has routed to it, in attaching order: four of its own window, two of
// the control's window.
struct RoutedMessage {
    bool ownWindow;
    std::int32_t msg;
};
constexpr RoutedMessage kRoutedMessages[] = {
    {true, msg::WM_ACTIVATE}, {true, msg::WM_PAINT},        {true, msg::WM_TIMER},
    {true, msg::WM_CUST_UNLOAD_MESSAGE}, {false, kControlMouseMove}, {false, kControlButtonUp},
};

}  // namespace

void MenuLevel::AttachMessages() {
    SubclassServer& s = subclassServer();
    const auto self = static_cast<std::int32_t>(m_hWndMB), control = static_cast<std::int32_t>(m_hWndControl);
    try {
        for (const RoutedMessage& r : kRoutedMessages) s.AttachMessage(this, r.ownWindow ? self : control, r.msg);
    } catch (const AutomationError&) {
        // A dead control window: the level still works under the pointer on its own window.
    }
    m_Subclassed = true;
}

void MenuLevel::DetachMessages() {
    m_Subclassed = false;
    SubclassServer& s = subclassServer();
    const auto self = static_cast<std::int32_t>(m_hWndMB), control = static_cast<std::int32_t>(m_hWndControl);
    try {
        for (const RoutedMessage& r : kRoutedMessages) s.DetachMessage(this, r.ownWindow ? self : control, r.msg);
    } catch (const AutomationError&) {
    }
}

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
            items.push_back(SizingRow{item(i).cMIVisible != VFalse, isBandStyle(item(i).cMIStyle)});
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
    return it.cMIVisible != VFalse && isBandStyle(it.cMIStyle);
}

PaintItem MenuLevel::paintItem(std::int16_t i) const { return paintItemOf(item(i)); }

void MenuLevel::paintItemHighlighted(std::int16_t i, int bandTop, bool byPointer) {
    const PaintItem p = paintItem(i);
    const IconSource icons = look().icons;
    PaintHighlight(bandTop, byPointer ? GetHoverIcon(p, icons) : GetKeyboardIcon(p, icons), p);
    litItem_ = i;
    AnnounceLevelFocus(*this, i);
}

void MenuLevel::screenTwips(float x, float y, float& xTw, float& yTw) {
    Rect rc;
    platform().GetWindowRect(m_hWndMB, rc);
    MenuOwner* owner = menuOwnerOfWindow(m_hWndControl);
    const float tx = owner ? owner->TwipsPerPixelX() : static_cast<float>(twipsPerPixelX());
    const float ty = owner ? owner->TwipsPerPixelY() : static_cast<float>(twipsPerPixelY());
    xTw = (x + static_cast<float>(rc.left)) * tx;
    yTw = (y + static_cast<float>(rc.top)) * ty;
}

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

// ---------------------------------------------------------------- pointer

void MenuLevel::MouseMove(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (m_Closing) return;
        float xTw = 0, yTw = 0;
        m_MouseInside = cursorInside();
        screenTwips(x, y, xTw, yTw);
        if (!m_MouseInside) CancelToolTip();
        if (!m_TrackTimerOn) {
            m_TrackTimerOn = true;
            platform().SetTimer(m_hWndMB, kLeaveTimerId, 10);
        }
        if (x == m_LastX && y == m_LastY) return;
        m_LastX = x;
        m_LastY = y;
        // A scroll area holds no row: the walk below finds none there.
        if (scroller_) scroller_->PointerAt(m_MouseInside, y);

        const std::int16_t oldCur = m_CurItem;
        if (m_MouseInside) {
            // The hover walk takes every row, separators too: the upper band wins.
            if (const LevelRow* row = rows().rowAt(y, [&](const LevelRow& r) { return r.item <= itemCount(); })) {
                if (row->separator)
                    onSeparator();
                else
                    enterItem(row->item, row->top, oldCur, button, shift, xTw, yTw);
                return;
            }
        } else if (const LevelRow* row = m_HoverItem <= itemCount() ? rows().find(m_HoverItem) : nullptr) {
            // The pointer went over to the open child: its parent item keeps its highlight.
            if (item(row->item).cMIStyle == tsSubMenu && m_hWndChild > 0) paintItemHighlighted(row->item, row->top, true);
            return;
        }
        // An empty row, or the pointer outside without having been on an item.
        EraseHighlight();
        closeChildNoBand();
    });
}

void MenuLevel::enterItem(std::int16_t i, int bandTop, std::int16_t oldCur, int button, int shift, float xTw,
                          float yTw) {
    m_HoverItem = i;
    m_CurItem = i;
    if (i != m_TipItem) HideToolTip();
    if (i == oldCur) return;
    EraseHighlight();
    m_MouseHighlight = true;
    paintItemHighlighted(i, bandTop, true);

    const tMenuItemInfo& it = item(i);
    if (it.cMIEnabled == VFalse) return;
    if (it.cMIStyle == tsSubMenu) {
        m_TipItem = i;
        // While a replacement is pending, the child about to open is the one to compare with: back
        // on the item whose child was already closed, the request becomes this item's again.
        if (it.cMIKey != (replacementPending() ? m_PendingKey : m_ChildKey)) {
            const std::int32_t x = look().rightToLeft ? 0 : static_cast<std::int32_t>(roundHalfEven(ScaleWidth() - 4.0));
            openChildFromPointer(i, x, bandTop);
        }
    } else {
        m_TipText = it.cMIToolTipText;
        if (i != m_TipItem) ArmToolTip(m_TipText);
        closeChildForCaption();
    }
    raise(i, ItemEventKind::MouseMove, button, shift, xTw, yTw);
}

void MenuLevel::onSeparator() {
    HideToolTip();
    closeChildNoBand();
}

void MenuLevel::MouseDown(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        m_ClickItem = 0;  // a press whose release went elsewhere is over
        // A scroll arrow scrolls: the menu stays as it is and the host hears nothing of it.
        pressOnScrollArea_ = scroller_ && scroller_->Press(y);
        if (pressOnScrollArea_) return;
        float xTw = 0, yTw = 0;
        screenTwips(x, y, xTw, yTw);
        EraseHighlight();
        CancelToolTip();
        // The press walk: a disabled caption, or no caption band, chooses nothing.
        const std::int16_t pressed = ItemFromY(y);
        if (pressed <= 0) return;
        m_ClickItem = pressed;
        raise(pressed, ItemEventKind::MouseDown, button, shift, xTw, yTw);
    });
}

void MenuLevel::MouseUp(int button, int shift, float x, float y) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (pressOnScrollArea_) return;
        float xTw = 0, yTw = 0;
        screenTwips(x, y, xTw, yTw);
        // What the user sees chosen is what runs: the item shown highlighted at the release, when
        // it can be chosen; else the pressed one (whose highlight stays when the pointer leaves).
        if (const std::int16_t lit = highlightedCaption()) m_ClickItem = lit;
        EraseHighlight();
        MenuOwner* owner = cMenuPanel();
        if (m_ClickItem <= 0) return;
        if (!owner) {
            closeOrphans();
            return;
        }
        const std::int16_t menuIndex = m_MenuIndex, clicked = m_ClickItem;
        const Handle control = m_hWndControl;
        raise(clicked, ItemEventKind::MouseUp, button, shift, xTw, yTw);
        if (shownRecordChanged_) return;
        deliverItemEvent(control, ItemEvent{ItemEventKind::Click, menuIndex, clicked}, true);
    });
}

std::int16_t MenuLevel::highlightedCaption() {
    // The lit item, not m_CurItem: leave tracking forgets the current item but keeps its highlight.
    if (!highlightShown() || litItem_ < 1 || litItem_ > itemCount() || !rows().find(litItem_)) return 0;
    const tMenuItemInfo& it = item(litItem_);
    const bool choosable = it.cMIStyle == tsMenuCaption && it.cMIEnabled != VFalse && it.cMIVisible != VFalse;
    return choosable ? litItem_ : 0;
}

void MenuLevel::Click() {
    if (std::exchange(pressOnScrollArea_, false)) return;
    clickRoutine();
}

void MenuLevel::clickRoutine() {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (cMenuPanel())
            deliverItemEvent(m_hWndControl, ItemEvent{ItemEventKind::Click, m_MenuIndex, m_ClickItem}, true);
        else
            closeOrphans();
    });
}

// ---------------------------------------------------------------- cascading

// The old child has been closed and the new one waits for MenuUnloadedTimer. The closed child
// cleared m_hWndChild as it went, so the pending request is what says a child is on its way.
bool MenuLevel::replacementPending() const { return MenuUnloadedTimer.Enabled() && !m_PendingSubMenu.empty(); }

ChildPhase MenuLevel::childPhase() const {
    if (m_hWndChild > 0) return ChildPhase::ChildOpen;
    return replacementPending() ? ChildPhase::ChildPending : ChildPhase::NoChild;
}

void MenuLevel::openChildFromPointer(std::int16_t i, std::int32_t x, std::int32_t y) {
    const tMenuItemInfo& it = item(i);
    switch (childPhase()) {
        case ChildPhase::ChildOpen:
        case ChildPhase::ChildPending:
            // The open child goes now; this item's child opens when MenuUnloadedTimer runs out.
            m_PendingX = x;
            m_PendingY = y;
            m_PendingKey = it.cMIKey;
            m_PendingSubMenu = it.cMISubMenuName;
            if (MenuOwner* owner = cMenuPanel()) {
                if (m_hWndChild > 0) owner->UnloadMenuWindow(m_hWndChild);
                if (!MenuUnloadedTimer.Enabled()) MenuUnloadedTimer.SetEnabled(true);
            }
            break;
        case ChildPhase::NoChild:
            MenuUnloadedTimer.SetEnabled(false);
            m_PendingSubMenu.clear();
            if (MenuOwner* owner = cMenuPanel()) {
                const std::u16string key = it.cMIKey, sub = it.cMISubMenuName;
                m_hWndChild = owner->ShowSubMenuByKey(sub, m_hWndMB, static_cast<float>(x), static_cast<float>(y));
                m_ChildKey = key;
            }
            break;
    }
}

void MenuLevel::menuUnloadedTick() {
    MenuUnloadedTimer.SetEnabled(false);
    if (m_PendingSubMenu.empty()) return;
    if (MenuOwner* owner = cMenuPanel()) {
        const std::u16string sub = m_PendingSubMenu, key = m_PendingKey;
        m_hWndChild = owner->ShowSubMenuByKey(sub, m_hWndMB, static_cast<float>(m_PendingX),
                                              static_cast<float>(m_PendingY));
        m_ChildKey = key;
    }
}

void MenuLevel::closeChildForCaption() {
    if (childPhase() == ChildPhase::NoChild) return;
    m_PendingSubMenu.clear();
    MenuUnloadedTimer.SetEnabled(false);
    const Handle child = m_hWndChild;
    if (child > 0)
        if (MenuOwner* owner = cMenuPanel()) owner->UnloadMenuWindow(child);
    m_hWndChild = 0;
    m_ChildKey.clear();
}

void MenuLevel::closeChildNoBand() {
    if (m_hWndChild <= 0) return;
    const Handle child = m_hWndChild;
    if (MenuOwner* owner = cMenuPanel()) owner->UnloadMenuWindow(child);
    m_hWndChild = 0;
    m_ChildKey.clear();
}

void MenuLevel::CloseChild() { closeChildNoBand(); }

void MenuLevel::CloseLevel(bool bTerminate) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        m_Closing = true;
        if (scroller_) scroller_->Stop();
        if (m_Subclassed) DetachMessages();
        HookRemoveMenu(token_);
        subclassServer().RemoveWindowProperty(static_cast<std::int32_t>(m_hWndMB), kLevelTokenProperty);
        if (!bTerminate) {
            if (MenuOwner* owner = cMenuPanel()) {
                leftOpenList_ = true;
                owner->RemoveOpenMenu(m_hWndMB);
                if (m_hWndChild > 0) {
                    const Handle child = m_hWndChild;
                    m_hWndChild = 0;
                    m_ChildKey.clear();
                    owner->UnloadMenuWindow(child);
                }
            }
        }
    });
    lhdcInFreqArrowMem.reset();
    Unload();
}

void MenuLevel::leaveOwnerAndParent() {
    if (!leftOpenList_ && m_InOpenList) {
        leftOpenList_ = true;
        if (MenuOwner* owner = cMenuPanel()) owner->RemoveOpenMenu(m_hWndMB);
    }
    // A parent that still names this window as its child would decline arrows and Enter for a
    // child that is no longer there.
    for (Form* f : loadedForms()) {
        auto* parent = dynamic_cast<MenuLevel*>(f);
        if (parent && parent != this && parent->m_hWndChild == m_hWndMB) {
            parent->m_hWndChild = 0;
            parent->m_ChildKey.clear();
        }
    }
}

// Without its control a level cannot close the menu through it: every level of the same control
// window closes here, so that Escape or a click never leaves an orphaned menu on the screen.
void MenuLevel::closeOrphans() {
    const Handle control = m_hWndControl;
    for (Form* f : loadedForms()) {
        auto* l = dynamic_cast<MenuLevel*>(f);
        if (l && l->isLoaded() && l->m_hWndControl == control) l->CloseLevel(false);
    }
    if (isLoaded()) CloseLevel(false);
}

// ---------------------------------------------------------------- routed messages

std::int32_t MenuLevel::WindowProc(std::int32_t hwnd, std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (m_hWndControl != 0 && hwnd == static_cast<std::int32_t>(m_hWndControl) && hwnd != m_hWndMB) {
            vm::Point rel;
            if (!cursorInside(&rel)) return;
            Platform& p = platform();
            int button = 0;
            // Buttons held now (the down bit), not pressed at some time since the last query.
            if (p.GetAsyncKeyState(vk::VK_LBUTTON) & 0x8000) button += 1;
            if (p.GetAsyncKeyState(vk::VK_RBUTTON) & 0x8000) button += 2;
            if (p.GetAsyncKeyState(vk::VK_MBUTTON) & 0x8000) button += 4;
            const int shift = static_cast<std::int16_t>(wParam & 0xFFFF);
            const auto x = static_cast<float>(rel.x), y = static_cast<float>(rel.y);
            if (uMsg == kControlMouseMove) {
                if (button == 1) MouseMove(button, shift, x, y);
            } else if (uMsg == static_cast<std::int32_t>(msg::WM_MOUSEWHEEL)) {
                if (scroller_ && !m_Closing) scroller_->Wheel(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
            } else if (uMsg == kControlButtonUp) {
                m_ClickItem = ItemFromY(y);
                MouseUp(button, shift, x, y);
            }
            return;
        }
        if (hwnd != static_cast<std::int32_t>(m_hWndMB)) return;
        switch (static_cast<std::uint32_t>(uMsg)) {
            case msg::WM_ACTIVATE:
                platform().SendMessage(static_cast<Handle>(lParam), msg::WM_NCACTIVATE, 1, 1);
                break;
            case msg::WM_PAINT:
                firstPaint();
                break;
            case msg::WM_TIMER:
                // Form timers share the message; only the raw leave-tracking timer is ours here.
                if (static_cast<std::uintptr_t>(wParam) == kLeaveTimerId) leaveTest();
                break;
            case msg::WM_MOUSEWHEEL:
                if (scroller_ && !m_Closing) scroller_->Wheel(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
                break;
            case msg::WM_CUST_UNLOAD_MESSAGE:
                HideToolTip();
                CloseLevel(true);
                break;
            default:
                break;
        }
    });
    return 0;
}

void MenuLevel::firstPaint() {
    if (m_InOpenList) return;
    m_InOpenList = true;
    if (MenuOwner* owner = cMenuPanel()) owner->AddOpenMenu(m_hWndMB);
}

void MenuLevel::leaveTest() {
    if (cursorInside()) return;
    platform().KillTimer(m_hWndMB, kLeaveTimerId);
    m_TrackTimerOn = false;
    CancelToolTip();
    m_CurItem = -1;
}

// ---------------------------------------------------------------- keyboard

void MenuLevel::SelectFirst() {
    for (std::int16_t i = 1; i <= itemCount(); ++i)
        if (selectable(i)) {
            m_CurItem = i;
            return;
        }
}

void MenuLevel::SelectLast() {
    for (std::int16_t i = itemCount(); i >= 1; --i)
        if (selectable(i)) {
            m_CurItem = i;
            return;
        }
}

void MenuLevel::SelectNext() {
    for (std::int16_t i = static_cast<std::int16_t>(m_CurItem + 1); i <= itemCount(); ++i)
        if (selectable(i)) {
            m_CurItem = i;
            m_Wrapped = false;
            return;
        }
    if (m_Wrapped) return;
    m_Wrapped = true;
    m_CurItem = 0;
    SelectNext();
}

void MenuLevel::SelectPrevious() {
    const std::int16_t n = itemCount();
    std::int16_t i = m_CurItem;
    for (std::int16_t step = 0; step < n; ++step) {
        --i;
        if (i < 1) i = n;
        if (selectable(i)) {
            m_CurItem = i;
            m_Wrapped = false;
            return;
        }
    }
}

void MenuLevel::highlightFromKey() {
    if (m_CurItem <= 0) return;
    if (scroller_) scroller_->BringIntoView(m_CurItem);
    EraseHighlight();
    m_MouseHighlight = false;
    paintItemHighlighted(m_CurItem, ItemBandTop(m_CurItem), false);
}

bool MenuLevel::openChildFromKey(std::int32_t x) {
    if (m_CurItem < 1 || m_CurItem > itemCount() || m_hWndChild != 0) return false;
    const tMenuItemInfo& it = item(m_CurItem);
    if (it.cMIStyle != tsSubMenu || it.cMIEnabled == VFalse || it.cMIVisible == VFalse) return false;
    // The keyboard's child replaces one the pointer still had on its way.
    MenuUnloadedTimer.SetEnabled(false);
    m_PendingSubMenu.clear();
    if (MenuOwner* owner = cMenuPanel()) {
        const std::u16string sub = it.cMISubMenuName, key = it.cMIKey;
        m_hWndChild =
            owner->ShowSubMenuByKey(sub, m_hWndMB, static_cast<float>(x), static_cast<float>(ItemBandTop(m_CurItem)));
        m_ChildKey = key;
    }
    return true;
}

bool MenuLevel::closeFromKey() {
    if (m_hWndChild != 0) return false;
    if (MenuOwner* owner = cMenuPanel()) owner->CloseChildOf(m_hWndMB);
    return true;
}

bool MenuLevel::ProcessKey(std::int32_t key, bool bKeyUp, bool bAlt, bool bShift) {
    if (bKeyUp || bAlt || bShift) return false;
    auto keep = shared_from_this();
    switch (key) {
        case vk::VK_RETURN:
            if (m_hWndChild != 0 || m_CurItem < 1 || m_CurItem > itemCount()) return false;
            if (item(m_CurItem).cMIEnabled != VFalse) {
                m_ClickItem = m_CurItem;
                clickRoutine();
            }
            return true;
        case vk::VK_ESCAPE:
            if (MenuOwner* owner = cMenuPanel()) {
                owner->CloseMenus();
                return true;
            }
            // Closed all the same, and the key goes on to the host as without a menu.
            closeOrphans();
            return false;
        case vk::VK_LEFT:
            return look().rightToLeft ? openChildFromKey(0) : closeFromKey();
        case vk::VK_RIGHT:
            return look().rightToLeft ? closeFromKey()
                                 : openChildFromKey(static_cast<std::int32_t>(ScaleWidth()) - 6);
        case vk::VK_UP:
        case vk::VK_DOWN:
            if (m_hWndChild != 0) return false;
            if (m_CurItem == -1)
                key == vk::VK_DOWN ? SelectFirst() : SelectLast();
            else
                key == vk::VK_DOWN ? SelectNext() : SelectPrevious();
            highlightFromKey();
            return true;
        case vk::VK_HOME:
        case vk::VK_END:
            if (!scroller_) break;  // a level that fits takes them as any other key
            if (m_hWndChild != 0) return false;
            key == vk::VK_HOME ? SelectFirst() : SelectLast();
            highlightFromKey();
            return true;
        default:
            break;
    }
    // Mnemonics: the pressed key itself, compared with each visible, enabled item's mnemonic key.
    for (std::int16_t i = 1; i <= itemCount(); ++i) {
        const tMenuItemInfo& it = item(i);
        if (it.cMIEnabled == VFalse || it.cMIVisible == VFalse) continue;
        const std::int16_t mk = MnemonicVirtualKey(it.cMICaption);
        if (mk != 0 && mk == key) {
            if (scroller_) scroller_->BringIntoView(i);
            m_ClickItem = i;
            clickRoutine();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- tooltips

void MenuLevel::RestartTipDisplay() {
    TipDisplayTimer.SetEnabled(false);
    TipDisplayTimer.SetEnabled(true);
}

TipPhase MenuLevel::tipPhase() const {
    if (m_TipMode) return TipPhase::Warm;
    return ToolTipPreTimer.Enabled() ? TipPhase::Waiting : TipPhase::Cold;
}

void MenuLevel::ArmToolTip(const std::u16string& text) {
    if (!cMenuPanel()) return;
    switch (tipPhase()) {
        case TipPhase::Warm:  // the new text shows after the display delay
            m_TipText = text;
            RestartTipDisplay();
            m_TipPending = true;
            break;
        case TipPhase::Cold:  // the pre-delay starts
            ToolTipPreTimer.SetEnabled(true);
            ToolTipPostTimer.SetEnabled(false);
            break;
        case TipPhase::Waiting:  // the pre-delay already runs
            break;
    }
}

void MenuLevel::preTick() {
    m_TipMode = true;
    if (!m_TipText.empty()) {
        RestartTipDisplay();
        m_TipPending = true;
    }
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(true);
}

void MenuLevel::displayTick() {
    if (!m_TipPending) return;
    m_TipPending = false;
    if (MenuOwner* owner = cMenuPanel()) m_TipVisible = owner->showToolTipFor(m_hWndMB, m_TipText);
    m_TipItem = m_CurItem;
    ToolTipPostTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(true);
}

void MenuLevel::postTick() {
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(false);
    HideToolTip();
    m_TipMode = false;
    m_TipItem = -1;
}

void MenuLevel::HideToolTip() {
    if (MenuOwner* owner = cMenuPanel()) {
        owner->ClearToolTip();
        if (tipPhase() == TipPhase::Waiting) {  // the pre-delay starts over
            ToolTipPreTimer.SetEnabled(false);
            ToolTipPreTimer.SetEnabled(true);
        }
    }
    m_TipVisible = false;
    m_TipPending = false;
    TipDisplayTimer.SetEnabled(false);
}

void MenuLevel::CancelToolTip() {
    m_TipMode = false;
    m_TipPending = false;
    m_TipText.clear();
    ToolTipPreTimer.SetEnabled(false);
    ToolTipPostTimer.SetEnabled(false);
    TipDisplayTimer.SetEnabled(false);
    if (MenuOwner* owner = cMenuPanel()) owner->ClearToolTip();
    m_TipVisible = false;
    m_TipItem = -1;
}

}  // namespace vm
