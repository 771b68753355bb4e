#include "interaction/level_accessible.h"

#include <map>

#include "interaction/menu_level.h"
#include "keyboard/hot_keys.h"

namespace vm {

namespace {

// The item each level last announced as focused, so that repainting the same highlight (the parent
// item of an open child, under a moving pointer) is not announced again.
std::map<Handle, std::int16_t>& announced() {
    thread_local std::map<Handle, std::int16_t> m;
    return m;
}

std::int16_t itemCountOf(const MenuLevel& l) {
    const auto stored = static_cast<std::int16_t>(l.menuInfo().cMMenuItems.size()) - 1;
    return static_cast<std::int16_t>(std::min<int>(l.menuInfo().cMMenuItemsCount, stored));
}

// The visible items in order: child n is items[n - 1].
std::vector<std::int16_t> visibleItems(const MenuLevel& l) {
    std::vector<std::int16_t> out;
    for (std::int16_t i = 1; i <= itemCountOf(l); ++i)
        if (l.menuInfo().cMMenuItems[static_cast<std::size_t>(i)].cMIVisible != VFalse) out.push_back(i);
    return out;
}

std::int32_t childOfItem(const MenuLevel& l, std::int16_t item) {
    const std::vector<std::int16_t> items = visibleItems(l);
    for (std::size_t n = 0; n < items.size(); ++n)
        if (items[n] == item) return static_cast<std::int32_t>(n + 1);
    return 0;
}

Rect levelScreenRect(const MenuLevel& l) {
    Rect r;
    if (!platform().GetWindowRect(l.m_hWndMB, r)) r = Rect{};
    return r;
}

// The item's rows on the screen: from its band top down to where the next visible item's band
// starts (the last one down to where its own step ends), across the whole level.
Rect itemScreenRect(MenuLevel& l, std::int16_t item) {
    const Rect w = levelScreenRect(l);
    const RowLayout& layout = l.rows();
    for (std::size_t k = 0; k < layout.rows.size(); ++k) {
        const LevelRow& row = layout.rows[k];
        if (row.item != item) continue;
        int bottom = 0;
        if (k + 1 < layout.rows.size())
            bottom = layout.rows[k + 1].top;
        else
            bottom = row.separator ? row.bottom + 1 : row.top + layout.spacing + layout.rowHeight;
        return Rect{w.left, w.top + row.top, w.right, w.top + std::max(bottom, row.top)};
    }
    return Rect{w.left, w.top, w.left, w.top};
}

std::u16string mnemonicOf(const std::u16string& caption) {
    if (MnemonicVirtualKey(caption) == 0) return {};
    const std::size_t p = caption.find(u'&');
    return caption.substr(p + 1, 1);
}

}  // namespace

std::u16string CaptionWithoutMnemonic(const std::u16string& caption) {
    std::u16string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

std::shared_ptr<MenuLevel> LevelAccessible::live() const {
    auto l = level_.lock();
    if (!l || !l->isLoaded() || l->m_Closing) return nullptr;
    return l;
}

std::int32_t LevelAccessible::childCount() {
    auto l = live();
    return l ? static_cast<std::int32_t>(visibleItems(*l).size()) : -1;
}

bool LevelAccessible::describe(std::int32_t child, AccessibleInfo& out) {
    auto l = live();
    if (!l) return false;
    out = AccessibleInfo{};
    if (child == acc::CHILDID_SELF) {
        out.role = acc::ROLE_SYSTEM_MENUPOPUP;
        out.location = levelScreenRect(*l);
        return true;
    }
    const std::vector<std::int16_t> items = visibleItems(*l);
    if (child < 1 || child > static_cast<std::int32_t>(items.size())) return false;
    const std::int16_t i = items[static_cast<std::size_t>(child - 1)];
    const tMenuItemInfo& it = l->menuInfo().cMMenuItems[static_cast<std::size_t>(i)];
    out.location = itemScreenRect(*l, i);
    if (!takesARow(it.cMIStyle)) {
        out.role = acc::ROLE_SYSTEM_SEPARATOR;
        return true;
    }
    out.role = acc::ROLE_SYSTEM_MENUITEM;
    out.name = CaptionWithoutMnemonic(it.cMICaption);
    if (!it.cMIHotKey.empty()) out.name += u'\t' + it.cMIHotKey;
    out.description = it.cMIToolTipText;
    out.keyboardShortcut = mnemonicOf(it.cMICaption);
    out.defaultAction = u"Execute";
    out.state = acc::STATE_SYSTEM_FOCUSABLE;
    if (it.cMIEnabled == VFalse) out.state |= acc::STATE_SYSTEM_UNAVAILABLE;
    if (it.cMIChecked != VFalse) out.state |= acc::STATE_SYSTEM_CHECKED;
    if (it.cMIStyle == tsSubMenu) out.state |= acc::STATE_SYSTEM_HASPOPUP;
    if (l->m_CurItem == i) out.state |= acc::STATE_SYSTEM_HOTTRACKED | acc::STATE_SYSTEM_FOCUSED;
    // Scrolled out of a long level's rows: there, but not on the screen.
    if (!l->rows().find(i)) out.state |= acc::STATE_SYSTEM_INVISIBLE | acc::STATE_SYSTEM_OFFSCREEN;
    return true;
}

std::int32_t LevelAccessible::childAt(Point screen) {
    auto l = live();
    if (!l || !levelScreenRect(*l).contains(screen)) return -1;
    const std::vector<std::int16_t> items = visibleItems(*l);
    for (std::size_t n = 0; n < items.size(); ++n)
        if (itemScreenRect(*l, items[n]).contains(screen)) return static_cast<std::int32_t>(n + 1);
    return acc::CHILDID_SELF;  // the margins above and below the rows
}

std::int32_t LevelAccessible::focusedChild() {
    auto l = live();
    if (!l) return -1;
    return l->m_CurItem > 0 ? childOfItem(*l, l->m_CurItem) : 0;
}

bool LevelAccessible::doDefaultAction(std::int32_t child) {
    auto l = live();
    if (!l || child < 1) return false;
    const std::vector<std::int16_t> items = visibleItems(*l);
    if (child > static_cast<std::int32_t>(items.size())) return false;
    const std::int16_t i = items[static_cast<std::size_t>(child - 1)];
    const tMenuItemInfo& it = l->menuInfo().cMMenuItems[static_cast<std::size_t>(i)];
    // Enter chooses an enabled row item while no child level is open.
    if (!takesARow(it.cMIStyle) || it.cMIEnabled == VFalse || l->m_hWndChild != 0) return false;
    l->m_ClickItem = i;
    l->clickRoutine();
    return true;
}

void AttachLevelAccessible(MenuLevel& level) {
    auto self = std::dynamic_pointer_cast<MenuLevel>(level.shared_from_this());
    if (!self || !level.m_hWndMB) return;
    platform().SetAccessibleSource(level.m_hWndMB, std::make_shared<LevelAccessible>(self));
}

void DetachLevelAccessible(MenuLevel& level) {
    const Handle h = level.m_hWndMB;
    if (!h) return;
    announced().erase(h);
    Platform& p = platform();
    p.SetAccessibleSource(h, nullptr);
    if (!p.IsWindowVisible(h)) return;  // never shown, never announced
    // The level's window is destroyed before this thread pumps messages again, and under Wine an
    // event about a window that is gone by then never reaches a listener: the end is announced on
    // the control's window, which outlives its levels.
    const Handle about = level.m_hWndControl && p.IsWindow(level.m_hWndControl) ? level.m_hWndControl : h;
    p.NotifyWinEvent(acc::EVENT_SYSTEM_MENUPOPUPEND, about, acc::OBJID_CLIENT, acc::CHILDID_SELF);
}

void announceLevelFocus(MenuLevel& level, std::int16_t item) {
    const Handle h = level.m_hWndMB;
    const std::int32_t child = childOfItem(level, item);
    if (!h || child == 0) return;
    auto [it, fresh] = announced().try_emplace(h, item);
    if (!fresh && it->second == item) return;
    it->second = item;
    platform().NotifyWinEvent(acc::EVENT_OBJECT_FOCUS, h, acc::OBJID_CLIENT, child);
}

}  // namespace vm
