// The open-menu list and every way menus close: one owner for both, so that "where do menus
// close?" has one answer. The control holds one (as a base, so its fields keep their names), and
// so does anything else that owns levels, such as a test's control. Levels reach it through their
// MenuOwner; the host monitor reads the list through it.
//
// The closing paths: KillAllMenus (every menu window of the thread), CloseMenusOf (those of one
// control window, when that window dies), UnloadMenuWindow (one level and its children),
// CloseChildOf (the child of a level), CloseLevelsShowing (the levels of menus the host changed
// while they show) and CloseBeforeClick (the close-first step of a click).
// A level that unloads by any other way leaves the list itself (MenuLevel::OnUnload).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace vm {

class MenuOwner;

class MenuLifetime {
public:
    // ---- the open-menu list ----
    // A level enters the list at its first paint; the last one to enter is m_hWndLastMenu.
    void AddOpenMenu(Handle h);
    // Leaves m_hWndLastMenu alone; a handle not in the list changes nothing.
    void RemoveOpenMenu(Handle h);
    // m_OpenMenus, in order.
    const std::vector<Handle>& OpenMenus() const { return m_OpenMenus; }
    // The list's length, as the Integer the design keeps beside it.
    std::int16_t m_OpenMenuCount() const { return static_cast<std::int16_t>(m_OpenMenus.size()); }
    Handle LastMenu() const { return m_hWndLastMenu; }
    // Empties the list without closing anything (the control's Terminate).
    void ForgetOpenMenus();

    // ---- closing ----
    // Every menu window of every control on this thread, by the tag "qorVelmora".
    void KillAllMenus();
    // The menu windows of the control window onlyOf alone.
    void CloseMenusOf(Handle onlyOf);
    // The menu window h and its open children; nothing when h is no menu window.
    void UnloadMenuWindow(Handle h);
    // The child of the level whose child h is.
    void CloseChildOf(Handle h);
    // The levels of the control window ofControl that show a menu at a position first..last, with
    // their children: after a removal from a shown menu no level may raise an event that names
    // whatever moved into the removed place.
    void CloseLevelsShowing(Handle ofControl, std::int16_t first, std::int16_t last);
    // The close-first step of a click: the owner's menus close (owner may be nullptr when it has
    // gone), then pending messages run before the host hears the click.
    static void CloseBeforeClick(MenuOwner* owner);

    std::vector<Handle> m_OpenMenus;  // m_OpenMenus[0] is entry 1 of the open-menu list
    std::int32_t m_hWndLastMenu = 0;  // the menu window that last entered the open-menu list

private:
    // CloseLevel(False) on every menu window, or only on those of the control window onlyOf.
    void closeMenuWindows(Handle onlyOf);
};

}  // namespace vm
