// What the suites read of a level's own state, read-only but for forgetting the last pointer
// position (so that a move to the same place is handled again): a test checks the level through
// these, never by widening the class.
#pragma once

#include <cstdint>
#include <string>

#include "interaction/menu_level.h"

namespace vm {

struct LevelView {
    static const std::u16string& pendingSubMenu(const MenuLevel& l) { return l.m_PendingSubMenu; }
    static bool wrapped(const MenuLevel& l) { return l.m_Wrapped; }
    static bool trackTimerOn(const MenuLevel& l) { return l.m_TrackTimerOn; }
    static std::int32_t tipItem(const MenuLevel& l) { return l.m_TipItem; }
    static void forgetLastPointer(MenuLevel& l) { l.m_LastX = l.m_LastY = -1; }
};

}  // namespace vm
