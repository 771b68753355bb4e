// The keyboard-hook registry of a UI thread: the list of hook clients (controls and menu levels)
// and the one WH_KEYBOARD thread hook, installed when the first client arrives and removed when
// the last one leaves. Every control and menu level on the thread shares it.
//
// This file holds the registry itself. Offering keystrokes to the clients (hot keys while Ctrl is
// down, the open menu levels otherwise) belongs to KeyboardProc, which for now passes every
// keystroke on down the hook chain.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace vm {

namespace hookkind {
constexpr std::int32_t Control = 0, MenuLevel = 2;
}

struct HookEntry {
    std::int32_t token = 0;   // resolves to the client through its live-object table
    std::int32_t window = 0;  // the window whose property certifies the entry
    std::int32_t kind = 0;
};

struct HookRegistry {
    Handle m_hKeyboardHook = 0;
    std::int32_t m_HookClientCount = 0;
    std::vector<HookEntry> m_HookClients;  // in the order the clients were added
};

// The calling thread's registry.
HookRegistry& hookRegistry();

// Adding: installs the hook when the list is empty; a token already listed is not added again.
void HookAddClient(std::int32_t token, std::int32_t window, std::int32_t kind);
// Removing: drops the token's entry; when no client is left, removes an installed hook.
void HookRemoveClient(std::int32_t token);

inline void HookAddControl(std::int32_t token, std::int32_t hWnd) { HookAddClient(token, hWnd, hookkind::Control); }
inline void HookRemoveControl(std::int32_t token) { HookRemoveClient(token); }

// The hook procedure given to the platform.
std::intptr_t KeyboardProc(int nCode, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace vm
