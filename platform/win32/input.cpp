// Cursor, async key state, timers, the thread keyboard hook and keyboard layouts.
#include <array>

#include "platform/win32/win32_platform.h"

namespace vm::win32 {

bool Win32Platform::GetCursorPos(Point& out) {
    POINT p{};
    if (!::GetCursorPos(&p)) return false;
    out = Point{p.x, p.y};
    return true;
}

bool Win32Platform::SetCursorPos(int x, int y) { return ::SetCursorPos(x, y); }
std::int16_t Win32Platform::GetAsyncKeyState(int vkey) { return ::GetAsyncKeyState(vkey); }

std::uintptr_t Win32Platform::SetTimer(Handle h, std::uintptr_t id, std::uint32_t ms) {
    return ::SetTimer(hwndOf(h), id, ms, nullptr);
}

bool Win32Platform::KillTimer(Handle h, std::uintptr_t id) { return ::KillTimer(hwndOf(h), id); }
std::uint32_t Win32Platform::GetTickCount() { return ::GetTickCount(); }
std::uint32_t Win32Platform::GetCurrentThreadId() { return ::GetCurrentThreadId(); }

// ---- hooks ----
// The system calls a hook procedure with no context argument, so each installed hook needs a
// function of its own: a fixed set of thunks, each bound to one slot of the thread's table.
namespace {

constexpr int kHookSlots = 16;

struct HookSlot {
    HHOOK hook = nullptr;
    std::shared_ptr<HookProc> proc;
};

std::array<HookSlot, kHookSlots>& slots() {
    thread_local std::array<HookSlot, kHookSlots> s;
    return s;
}

LRESULT dispatchHook(int slot, int code, WPARAM w, LPARAM l) {
    HookSlot& s = slots()[slot];
    std::shared_ptr<HookProc> proc = s.proc;  // the procedure may unhook itself
    if (!proc) return ::CallNextHookEx(s.hook, code, w, l);
    try {
        return static_cast<LRESULT>((*proc)(code, w, l));
    } catch (...) {
        return ::CallNextHookEx(s.hook, code, w, l);
    }
}

template <int N>
LRESULT CALLBACK hookThunk(int code, WPARAM w, LPARAM l) { return dispatchHook(N, code, w, l); }

template <int... N>
constexpr std::array<HOOKPROC, sizeof...(N)> makeThunks(std::integer_sequence<int, N...>) {
    return {&hookThunk<N>...};
}

const std::array<HOOKPROC, kHookSlots> kThunks = makeThunks(std::make_integer_sequence<int, kHookSlots>{});

}  // namespace

Handle Win32Platform::SetWindowsHookEx(int idHook, HookProc proc, std::uint32_t threadId) {
    if (!proc) return 0;
    auto& s = slots();
    for (int i = 0; i < kHookSlots; ++i) {
        if (s[i].hook) continue;
        s[i].proc = std::make_shared<HookProc>(std::move(proc));
        // A thread hook needs no module; the thunk lives in this process.
        s[i].hook = ::SetWindowsHookExW(idHook, kThunks[i], nullptr, threadId);
        if (!s[i].hook) {
            s[i].proc.reset();
            return 0;
        }
        return handleOf(s[i].hook);
    }
    return 0;  // every slot of this thread is taken
}

bool Win32Platform::UnhookWindowsHookEx(Handle hook) {
    if (!hook) return false;
    for (HookSlot& s : slots()) {
        if (handleOf(s.hook) != hook) continue;
        const bool ok = ::UnhookWindowsHookEx(s.hook);
        s.hook = nullptr;
        s.proc.reset();
        return ok;
    }
    return ::UnhookWindowsHookEx(reinterpret_cast<HHOOK>(hook));
}

std::intptr_t Win32Platform::CallNextHookEx(Handle hook, int code, std::uintptr_t w, std::intptr_t l) {
    return ::CallNextHookEx(reinterpret_cast<HHOOK>(hook), code, w, l);
}

// ---- keyboard layouts ----
bool Win32Platform::GetDefaultInputLang(std::uintptr_t& layout) {
    HKL hkl = nullptr;
    const bool ok = SystemParametersInfoA(SPI_GETDEFAULTINPUTLANG, 0, &hkl, 0);
    // Wine answers TRUE and leaves 0. A thread starts with the default input language, so the
    // thread's layout is the same answer on a system that does fill it in.
    if (!ok || !hkl) hkl = GetKeyboardLayout(0);
    layout = reinterpret_cast<std::uintptr_t>(hkl);
    return hkl != nullptr;
}

std::vector<std::uintptr_t> Win32Platform::GetKeyboardLayoutList() {
    const int n = ::GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> list(n > 0 ? n : 0);
    const int got = n > 0 ? ::GetKeyboardLayoutList(n, list.data()) : 0;
    std::vector<std::uintptr_t> out;
    for (int i = 0; i < got; ++i) out.push_back(reinterpret_cast<std::uintptr_t>(list[i]));
    return out;
}

std::int16_t Win32Platform::VkKeyScanExA(char ch, std::uintptr_t layout) {
    return ::VkKeyScanExA(ch, reinterpret_cast<HKL>(layout));
}

}  // namespace vm::win32
