// Messages, message pumping, observers (called from the backend's own window procedure, or through a
// comctl32 subclass for any other window) and window properties.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace vm::win32 {

std::intptr_t Win32Platform::SendMessage(Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    return h ? static_cast<std::intptr_t>(::SendMessageW(hwndOf(h), m, w, l)) : 0;
}

bool Win32Platform::PostMessage(Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    return ::PostMessageW(hwndOf(h), m, w, l);
}

void Win32Platform::ProcessPendingMessages() {
    // A cap keeps a window that keeps re-invalidating itself from hanging the caller.
    MSG m;
    for (int i = 0; i < 100000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the host's own loop
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool Win32Platform::PumpUntil(const std::function<bool()>& done, int boundMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        ProcessPendingMessages();
        if (done && done()) return true;
        const ULONGLONG elapsed = GetTickCount64() - start;
        if (boundMs <= 0 || elapsed >= static_cast<ULONGLONG>(boundMs)) return done ? done() : false;
        // Short slices: a condition may turn true without any message (another thread, X events).
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(boundMs - elapsed, 5));
        MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// ---- observers ----
namespace {

using ObserverKey = std::pair<HWND, UINT_PTR>;

std::map<ObserverKey, std::shared_ptr<MessageObserver>>& observers() {
    thread_local std::map<ObserverKey, std::shared_ptr<MessageObserver>> m;
    return m;
}

LRESULT CALLBACK observerProc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR) {
    const LRESULT r = DefSubclassProc(h, m, w, l);
    auto& table = observers();
    std::shared_ptr<MessageObserver> obs;
    auto it = table.find({h, id});
    if (it != table.end()) obs = it->second;  // a copy: the observer may remove itself
    if (m == WM_NCDESTROY) {
        // The last message of the window: observed, then the subclass goes with it.
        RemoveWindowSubclass(h, observerProc, id);
        table.erase({h, id});
    } else if (!::IsWindow(h)) {
        return r;  // the message destroyed the window (WM_CLOSE and friends): nothing to observe
    }
    if (obs) {
        try {
            (*obs)(handleOf(h), m, w, l);
        } catch (...) {
            // An observer's failure must not cross the system's frames nor change the result.
        }
    }
    return r;
}

// Observers called from the backend's own window procedure, per window in the order they came.
using OwnObservers = std::vector<std::pair<UINT_PTR, std::shared_ptr<MessageObserver>>>;

std::unordered_map<HWND, OwnObservers>& ownObservers() {
    thread_local std::unordered_map<HWND, OwnObservers> m;
    return m;
}

// The window's live observer id, or null once it was removed.
std::shared_ptr<MessageObserver> liveOwnObserver(HWND h, UINT_PTR id) {
    auto& table = ownObservers();
    auto it = table.find(h);
    if (it == table.end()) return nullptr;
    for (const auto& o : it->second)
        if (o.first == id) return o.second;
    return nullptr;
}

bool hasSubclassObserver(HWND h) {
    const auto& table = observers();
    auto it = table.lower_bound({h, 0});
    return it != table.end() && it->first.first == h;
}

}  // namespace

// As observerProc, one frame per observer: after the procedure, in the order they came, not for a
// window the message destroyed, and the last message of the window ends them.
void observeOwnWindow(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto& table = ownObservers();
    auto it = table.find(h);
    if (it == table.end()) return;
    const OwnObservers now = it->second;  // a copy: observers may add or remove observers
    for (const auto& o : now) {
        const std::shared_ptr<MessageObserver> obs = liveOwnObserver(h, o.first);
        if (!obs) continue;  // removed by an observer before it
        if (m == WM_NCDESTROY) {
            auto& list = table[h];
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == o.first; }),
                       list.end());
            if (list.empty()) table.erase(h);
        } else if (!::IsWindow(h)) {
            return;
        }
        try {
            (*obs)(handleOf(h), m, w, l);
        } catch (...) {
            // An observer's failure must not cross the system's frames nor change the result.
        }
    }
}

bool Win32Platform::AddMessageObserver(Handle h, std::uintptr_t id, MessageObserver observer) {
    if (!h || !observer || !::IsWindow(hwndOf(h))) return false;
    // Another thread's window cannot be subclassed; the call fails as SetWindowSubclass does.
    if (GetWindowThreadProcessId(hwndOf(h), nullptr) != ::GetCurrentThreadId()) return false;
    const HWND hwnd = hwndOf(h);
    auto shared = std::make_shared<MessageObserver>(std::move(observer));
    // The backend's own procedure, not subclassed by anyone: it calls the observers itself.
    auto own = ownObservers().find(hwnd);
    if (own != ownObservers().end() || (ownsWindowProcedure(hwnd) && !hasSubclassObserver(hwnd))) {
        OwnObservers& list = ownObservers()[hwnd];
        for (auto& o : list)
            if (o.first == id) {
                o.second = std::move(shared);  // the same id again keeps its place, as a subclass does
                return true;
            }
        list.emplace_back(id, std::move(shared));
        return true;
    }
    if (!SetWindowSubclass(hwnd, observerProc, id, 0)) return false;
    observers()[{hwnd, id}] = std::move(shared);
    return true;
}

bool Win32Platform::RemoveMessageObserver(Handle h, std::uintptr_t id) {
    if (!h) return false;
    const HWND hwnd = hwndOf(h);
    auto own = ownObservers().find(hwnd);
    if (own != ownObservers().end()) {
        OwnObservers& list = own->second;
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == id; }), list.end());
        const bool had = list.size() != before;
        if (list.empty()) ownObservers().erase(own);
        return had && ::IsWindow(hwnd);
    }
    const bool had = observers().erase({hwnd, id}) > 0;
    const bool removed = ::IsWindow(hwnd) && RemoveWindowSubclass(hwnd, observerProc, id);
    return had && removed;
}

// ---- window properties ----
bool Win32Platform::SetProp(Handle h, const std::u16string& name, std::intptr_t value) {
    return h && ::SetPropW(hwndOf(h), wide(name), reinterpret_cast<HANDLE>(value));
}

std::intptr_t Win32Platform::GetProp(Handle h, const std::u16string& name) {
    return h ? reinterpret_cast<std::intptr_t>(::GetPropW(hwndOf(h), wide(name))) : 0;
}

std::intptr_t Win32Platform::RemoveProp(Handle h, const std::u16string& name) {
    return h ? reinterpret_cast<std::intptr_t>(::RemovePropW(hwndOf(h), wide(name))) : 0;
}

}  // namespace vm::win32
