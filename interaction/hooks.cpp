#include "interaction/hooks.h"

#include <algorithm>

#include "interaction/menu_level.h"
#include "interaction/menu_owner.h"
#include "platform/platform.h"
#include "runtime/subclass_server.h"
#include "runtime/tokens.h"

namespace vm {

HookRegistry& hookRegistry() {
    thread_local HookRegistry registry;
    return registry;
}

void resetHookRegistry() { hookRegistry() = HookRegistry(); }

void HookAddClient(std::int32_t token, std::int32_t window, std::int32_t kind) {
    HookRegistry& r = hookRegistry();
    Platform& p = platform();
    if (r.m_HookClients.empty())
        r.m_hKeyboardHook = p.SetWindowsHookEx(WH_KEYBOARD, KeyboardProc, p.GetCurrentThreadId());
    // Controls and levels draw tokens from separate tables, so a client is its token and its kind.
    auto listed = [token, kind](const HookEntry& e) { return e.token == token && e.kind == kind; };
    if (std::any_of(r.m_HookClients.begin(), r.m_HookClients.end(), listed)) return;
    r.m_HookClients.push_back(HookEntry{token, window, kind});
    ++r.m_HookClientCount;
}

void HookRemoveClient(std::int32_t token, std::int32_t kind) {
    HookRegistry& r = hookRegistry();
    auto it = std::find_if(r.m_HookClients.begin(), r.m_HookClients.end(),
                           [token, kind](const HookEntry& e) { return e.token == token && e.kind == kind; });
    if (it != r.m_HookClients.end()) {
        r.m_HookClients.erase(it);
        --r.m_HookClientCount;
    }
    if (r.m_HookClientCount <= 0 && r.m_hKeyboardHook != 0) {
        if (hasPlatform()) platform().UnhookWindowsHookEx(r.m_hKeyboardHook);
        r.m_hKeyboardHook = 0;
    }
}

namespace {

bool certified(const HookEntry& e, const std::u16string& property) {
    if (e.token == 0 || !platform().IsWindow(static_cast<Handle>(e.window))) return false;
    return subclassServer().GetWindowProperty(e.window, property) == e.token;
}

}  // namespace

namespace {

// The keystroke whose handling is under way on this thread. Handling it can process messages (a
// click lets pending messages run before the host hears of it), and the system may then offer the
// same keystroke to the hook again (Wine does, until the hook has returned); that second offer
// belongs to the handling already under way and is swallowed, once. Once the host's handler runs,
// every keystroke is the user's own again: a dialog the handler opens gets all of them.
struct KeyInFlight {
    bool armed = false;
    std::uintptr_t key = 0;
    bool keyUp = false;
};
thread_local KeyInFlight g_inFlight;

class InFlightScope {
public:
    InFlightScope(std::uintptr_t key, bool keyUp) : saved_(g_inFlight) { g_inFlight = KeyInFlight{true, key, keyUp}; }
    ~InFlightScope() { g_inFlight = saved_; }

private:
    KeyInFlight saved_;
};

}  // namespace

void keystrokeReachesHost() {
    if (!g_inFlight.armed || !hasPlatform()) return;
    // A second offer the system still holds comes now, before the handler, and is swallowed.
    platform().ProcessPendingMessages();
    g_inFlight.armed = false;
}

std::intptr_t KeyboardProc(int nCode, std::uintptr_t wParam, std::intptr_t lParam) {
    HookRegistry& r = hookRegistry();
    const bool upFlag = (static_cast<std::uint32_t>(lParam) & 0x80000000u) != 0;
    if (nCode == HC_ACTION && g_inFlight.armed && g_inFlight.key == wParam && g_inFlight.keyUp == upFlag) {
        g_inFlight.armed = false;
        return 1;
    }
    InFlightScope inFlight(wParam, upFlag);
    bool handled = false;
    try {
        if (nCode == HC_ACTION && r.m_HookClientCount > 0) {
            Platform& p = platform();
            const std::int32_t count = r.m_HookClientCount;
            const auto flags = static_cast<std::uint32_t>(lParam);
            const bool keyUp = (flags & 0x80000000u) != 0;
            const bool alt = (flags & 0x20000000u) != 0;
            // The down bit only: the low bit says the key went down at some time since the last query.
            const bool ctrl = (p.GetAsyncKeyState(vk::VK_CONTROL) & 0x8000) != 0;
            const bool shift = (p.GetAsyncKeyState(vk::VK_SHIFT) & 0x8000) != 0;
            const auto key = static_cast<std::int32_t>(wParam);
            // Entries are copied one at a time: a client may add or remove entries while it runs.
            for (std::int32_t i = 0; i < count && !handled; ++i) {
                if (static_cast<std::size_t>(i) >= r.m_HookClients.size()) break;
                const HookEntry e = r.m_HookClients[static_cast<std::size_t>(i)];
                if (ctrl) {
                    if (e.kind != hookkind::Control || !certified(e, kControlTokenProperty)) continue;
                    if (MenuOwner* c = resolveMenuOwner(e.token)) handled = c->ProcessHotKey(key, keyUp, alt, shift);
                } else {
                    if (e.kind != hookkind::MenuLevel || !certified(e, kLevelTokenProperty)) continue;
                    if (MenuLevel* l = tokenTable<MenuLevel>().resolve(e.token)) {
                        auto keep = l->shared_from_this();  // the level may unload itself while it handles the key
                        handled = l->ProcessKey(key, keyUp, alt, shift);
                    }
                }
            }
        }
    } catch (...) {
        // The one place that stops everything: no exception may cross into the system's hook chain.
        return 0;
    }
    if (handled) return 1;
    return platform().CallNextHookEx(r.m_hKeyboardHook, nCode, wParam, lParam);
}

}  // namespace vm
