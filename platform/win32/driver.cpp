// Input for tests and demos on the real desktop: SendInput, then messages are pumped until the
// input has been delivered. Time passes on the real clock.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

namespace {

void send(INPUT in) { SendInput(1, &in, sizeof in); }

bool isExtendedKey(int vk) {
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU: case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

void key(int vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(vk);
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (isExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    send(in);
}

DWORD buttonFlag(int vkButton, bool up) {
    switch (vkButton) {
    case VK_RBUTTON: return up ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_RIGHTDOWN;
    case VK_MBUTTON: return up ? MOUSEEVENTF_MIDDLEUP : MOUSEEVENTF_MIDDLEDOWN;
    default: return up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
}

void button(int vkButton, bool up) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = buttonFlag(vkButton, up);
    send(in);
}

// Absolute coordinates are 0..65535 across the (virtual) screen; the system maps back with
// pixel = floor(v * width / 65536), so rounding v up lands exactly on the pixel.
LONG absolute(int px, int extent) {
    if (extent <= 0) return 0;
    return static_cast<LONG>((static_cast<long long>(px) * 65536 + extent - 1) / extent);
}

// A timer message is not a consequence of input: an open level's timers come every 10 to 25 ms
// for as long as it shows, so a queue that has only those has settled.
bool isTimerMessage(UINT m) { return m == WM_TIMER || m == 0x0118; /* WM_SYSTIMER (caret) */ }

// Dispatches what is pending; the number of messages dispatched other than timer messages.
int pumpPending() {
    MSG m;
    int n = 0, all = 0;
    while (all < 100000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++all;
        if (!isTimerMessage(m.message)) ++n;
    }
    return n;
}

// Pumps until the queue has had nothing but timer messages for quietMs, within 300 ms.
void settleFor(ULONGLONG quietMs) {
    const ULONGLONG start = GetTickCount64();
    ULONGLONG quietSince = start;
    while (GetTickCount64() - start < 300) {
        if (pumpPending() > 0) {
            quietSince = GetTickCount64();
        } else if (GetTickCount64() - quietSince >= quietMs) {
            break;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, 2, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Pumps until the cursor is at (x, y), within boundMs; whether it got there.
bool pumpUntilCursorAt(int x, int y, ULONGLONG boundMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        pumpPending();
        POINT p{};
        if (::GetCursorPos(&p) && p.x == x && p.y == y) return true;
        if (GetTickCount64() - start >= boundMs) return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, 2, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// A pointer move activates nothing (levels show without activation), so no focus events come
// back from X after it: what follows from it happens in this thread, and a short quiet suffices.
constexpr ULONGLONG kMoveQuietMs = 5;

}  // namespace

// Delivery takes a round trip through the server (and X under Wine): pump until the queue has
// stayed empty for a moment, within a small bound. Never peek with PM_NOREMOVE: that runs the
// keyboard hooks with HC_NOREMOVE, and a hook that swallows a key there discards the message.
void Win32Driver::settle() { settleFor(20); }

void Win32Driver::MoveMouse(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Across the whole virtual screen, so that every monitor is in reach (on one monitor this is
    // the primary screen).
    in.mi.dx = absolute(x - GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy = absolute(y - GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    send(in);
    // Delivered once the cursor is there (at once under Wine, through the system's input thread
    // on Windows); a mapping that differs by a pixel never gets there and is set right.
    if (!pumpUntilCursorAt(x, y, 50)) ::SetCursorPos(x, y);
    settleFor(kMoveQuietMs);
}

void Win32Driver::PressButton(int vkButton) { button(vkButton, false); settle(); }
void Win32Driver::ReleaseButton(int vkButton) { button(vkButton, true); settle(); }
void Win32Driver::TurnWheel(int delta) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.mouseData = static_cast<DWORD>(delta);
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    send(in);
    settle();
}
// Settle first as well: under Wine the X focus events of a window that has just been activated
// re-sync the key state from the X server, and one handled after our key-down would lift it again.
void Win32Driver::KeyDown(int vkey) {
    settle();
    key(vkey, false);
    settle();
}
void Win32Driver::KeyUp(int vkey) { key(vkey, true); settle(); }

void Win32Driver::Advance(std::uint32_t ms) { p_.PumpUntil(nullptr, static_cast<int>(ms)); }

bool Win32Driver::WaitFor(const std::function<bool()>& done, std::uint32_t boundMs) {
    return p_.PumpUntil(done, static_cast<int>(boundMs));
}

}  // namespace vm::win32
