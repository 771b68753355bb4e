/*
 * Keeps the calling thread's list of hook clients and the one keyboard hook they share. Adding to
 * an empty list installs the hook, and removing the last client takes it out again. The procedure
 * itself consults no client and hands the keystroke to the next hook.
 */
#include "interaction/hook_registry.h"

#include <algorithm>

#include "platform/platform.h"

namespace vm {

HookRegistry& hookRegistry() {
    thread_local HookRegistry registry;
    return registry;
}

void HookAddClient(std::int32_t token, std::int32_t window, std::int32_t kind) {
    HookRegistry& r = hookRegistry();
    Platform& p = platform();
    if (r.m_HookClients.empty())
        r.m_hKeyboardHook = p.SetWindowsHookEx(WH_KEYBOARD, KeyboardProc, p.GetCurrentThreadId());
    auto listed = [token](const HookEntry& e) { return e.token == token; };
    // A token already listed keeps its first window and kind, and the count stays in step with the
    // list.
    if (std::any_of(r.m_HookClients.begin(), r.m_HookClients.end(), listed)) return;
    r.m_HookClients.push_back(HookEntry{token, window, kind});
    ++r.m_HookClientCount;
}

void HookRemoveClient(std::int32_t token) {
    HookRegistry& r = hookRegistry();
    auto it = std::find_if(r.m_HookClients.begin(), r.m_HookClients.end(),
                           [token](const HookEntry& e) { return e.token == token; });
    if (it != r.m_HookClients.end()) {
        r.m_HookClients.erase(it);
        --r.m_HookClientCount;
    }
    if (r.m_HookClientCount <= 0 && r.m_hKeyboardHook != 0) {
        // With no platform there is nothing to call; the handle is zeroed all the same, so a later
        // removal does not unhook it again.
        if (hasPlatform()) platform().UnhookWindowsHookEx(r.m_hKeyboardHook);
        r.m_hKeyboardHook = 0;
    }
}

std::intptr_t KeyboardProc(int nCode, std::uintptr_t wParam, std::intptr_t lParam) {
    return platform().CallNextHookEx(hookRegistry().m_hKeyboardHook, nCode, wParam, lParam);
}

}  // namespace vm
