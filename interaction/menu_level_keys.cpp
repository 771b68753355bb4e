// MenuLevel under the keyboard: moving the highlight, opening and closing by key, the key table.
#include "interaction/menu_level.h"

#include "presentation/item_paint.h"
#include "keyboard/hot_keys.h"

namespace vm {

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
    if (scroller_) scroller_->bringIntoView(m_CurItem);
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
            if (scroller_) scroller_->bringIntoView(i);
            m_ClickItem = i;
            clickRoutine();
            return true;
        }
    }
    return false;
}

}  // namespace vm
