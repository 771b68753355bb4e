// The one path of an item event, whoever starts it (a level's pointer, its click routine, a key
// on a level, a hot key), to the host. The event is typed here; its name is a string only where
// the control raises it to the host.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace vm {

enum class ItemEventKind { Click, MouseDown, MouseMove, MouseUp };

struct ItemEvent {
    std::optional<ItemEventKind> kind;  // none: a name the control does not raise
    std::int16_t menuIndex = 0;
    std::int16_t itemIndex = 0;
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;  // screen twips
    float y = 0;
};

// Delivers e for the control behind controlWindow, in this order: when closeFirst, every level
// closes and its tooltip goes, and pending messages run, so that the menu windows are gone before
// the host's handler runs; the keystroke under way, if the system offers it again, is swallowed
// now and not later in the host's handler; the control is found again (what ran meanwhile may
// have ended it); then the event is raised. Nothing is raised for a control that has gone.
void deliverItemEvent(Handle controlWindow, const ItemEvent& e, bool closeFirst);

}  // namespace vm
