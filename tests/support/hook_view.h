// What the suites read of the thread's keyboard-hook registry, read-only: a test checks the hook
// and its clients through these, never by writing the registry.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/hooks.h"

namespace vm {

inline std::int32_t hookClientCount() { return hookRegistry().m_HookClientCount; }
inline Handle keyboardHook() { return hookRegistry().m_hKeyboardHook; }
inline const std::vector<HookEntry>& hookClients() { return hookRegistry().m_HookClients; }

}  // namespace vm
