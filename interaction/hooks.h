// mHooks: the keyboard-hook registry of a UI thread. A list of hook clients (controls and open menu
// levels) and one WH_KEYBOARD thread hook, installed when the first client arrives and removed when
// the last one leaves. Each keystroke goes to the controls' hot-key routine while Ctrl is down and
// to the menu levels otherwise; a client that takes it swallows it.
//
// An entry is certified at every keystroke: its window must exist and the window's property
// ("Velmora30:ObjectPtr" for a control, "BrackenlyForm:ObjectPtr" for a level) must hold the
// entry's token. Stale entries are skipped and stay until their client removes them.
#pragma once

#include <cstdint>
#include <string>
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
// Forgets every client and the hook without calling the platform (a test that replaced its desktop).
void resetHookRegistry();

// A client is identified by its token together with its kind: controls and levels draw their tokens
// from separate tables, so the same number may stand for one of each.
// Adding: installs the hook when the list is empty; a client already listed is not added again.
void HookAddClient(std::int32_t token, std::int32_t window, std::int32_t kind);
// Removing: drops the client's entry; when no client is left, removes an installed hook (also
// when the client was not listed).
void HookRemoveClient(std::int32_t token, std::int32_t kind);

inline void HookAddControl(std::int32_t token, std::int32_t hWnd) { HookAddClient(token, hWnd, hookkind::Control); }
inline void HookRemoveControl(std::int32_t token) { HookRemoveClient(token, hookkind::Control); }
inline void HookAddMenu(std::int32_t token, std::int32_t hWndMB) { HookAddClient(token, hWndMB, hookkind::MenuLevel); }
inline void HookRemoveMenu(std::int32_t token) { HookRemoveClient(token, hookkind::MenuLevel); }

// A host's handler is about to run for what the keystroke under way chose (if one is under way):
// lets pending messages run so that the system's second offer of that keystroke, if it makes one,
// is swallowed now; after this call every keystroke goes where it would go without the control.
void keystrokeReachesHost();

// The hook procedure given to the platform.
std::intptr_t KeyboardProc(int nCode, std::uintptr_t wParam, std::intptr_t lParam);

inline const std::u16string kLevelTokenProperty = u"BrackenlyForm:ObjectPtr";

}  // namespace vm
