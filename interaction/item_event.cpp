/*
 * Carries one item event to its control, keeping only the window handle between steps and no owner
 * pointer.
 */
#include "interaction/item_event.h"

#include "interaction/hooks.h"
#include "interaction/menu_lifetime.h"
#include "interaction/menu_owner.h"

namespace vm {

void deliverItemEvent(Handle controlWindow, const ItemEvent& e, bool closeFirst) {
    if (closeFirst) MenuLifetime::closeBeforeClick(menuOwnerOfWindow(controlWindow));
    keystrokeReachesHost();
    // An event without a kind still closes the menus when asked; only the raising is skipped.
    if (!e.kind) return;
    if (MenuOwner* owner = menuOwnerOfWindow(controlWindow)) owner->raiseItemEvent(e);
}

}  // namespace vm
