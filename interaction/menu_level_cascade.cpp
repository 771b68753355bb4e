// MenuLevel's child levels: opening, replacing and closing them, and closing the level.
#include "interaction/menu_level.h"

#include "interaction/hooks.h"
#include "model/control_error.h"

namespace vm {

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

}  // namespace vm
