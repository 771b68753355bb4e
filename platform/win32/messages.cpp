// Messages, message pumping, observers (comctl32 subclassing) and window properties.
#include <map>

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

}  // namespace

bool Win32Platform::AddMessageObserver(Handle h, std::uintptr_t id, MessageObserver observer) {
    if (!h || !observer || !::IsWindow(hwndOf(h))) return false;
    // Another thread's window cannot be subclassed; the call fails as SetWindowSubclass does.
    if (GetWindowThreadProcessId(hwndOf(h), nullptr) != ::GetCurrentThreadId()) return false;
    if (!SetWindowSubclass(hwndOf(h), observerProc, id, 0)) return false;
    observers()[{hwndOf(h), id}] = std::make_shared<MessageObserver>(std::move(observer));
    return true;
}

bool Win32Platform::RemoveMessageObserver(Handle h, std::uintptr_t id) {
    if (!h) return false;
    const bool had = observers().erase({hwndOf(h), id}) > 0;
    const bool removed = ::IsWindow(hwndOf(h)) && RemoveWindowSubclass(hwndOf(h), observerProc, id);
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
