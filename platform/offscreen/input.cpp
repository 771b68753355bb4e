// Input of the offscreen desktop: the cursor, mouse buttons with WM_MOUSEACTIVATE and click
// activation, capture, async key state, and keys through the thread keyboard hook chain to the
// focused window (with the character messages a TranslateMessage loop would add).
#include <algorithm>

#include "platform/offscreen/offscreen_platform.h"

namespace vm {

namespace {
// The value 3 has no name here because it needs no branch: deliverMouse then neither activates the
// window nor eats the click.
constexpr std::intptr_t MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATEANDEAT = 4;
constexpr int HTCLIENT = 1, HTCAPTION = 2;
constexpr int VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
              VK_RMENU = 0xA5, VK_F10 = 0x79;
constexpr std::uintptr_t WA_CLICKACTIVE = 2;

// Folds the left and right modifier codes into the one that window messages and hooks carry; other
// codes pass through unchanged.
int genericKey(int vk) {
    switch (vk) {
        case VK_LSHIFT: case VK_RSHIFT: return vk::VK_SHIFT;
        case VK_LCONTROL: case VK_RCONTROL: return vk::VK_CONTROL;
        case VK_LMENU: case VK_RMENU: return vk::VK_MENU;
        default: return vk;
    }
}

// Set-1 scan codes of the US keyboard, as MapVirtualKey gives them; second: extended key (bit 24).
std::pair<int, bool> scanCode(int vk) {
    // A letter's index in its row is added to the row's first scan code: D is index 2 of row2, so
    // 0x1E + 2 = 0x20.
    static const char* row1 = "QWERTYUIOP";  // 0x10..
    static const char* row2 = "ASDFGHJKL";   // 0x1E..
    static const char* row3 = "ZXCVBNM";     // 0x2C..
    if (vk >= 'A' && vk <= 'Z') {
        for (int i = 0; row1[i]; ++i) if (row1[i] == vk) return {0x10 + i, false};
        for (int i = 0; row2[i]; ++i) if (row2[i] == vk) return {0x1E + i, false};
        for (int i = 0; row3[i]; ++i) if (row3[i] == vk) return {0x2C + i, false};
    }
    // 1 to 9 take 0x02 to 0x0A. 0 sits to the right of 9 on the keyboard, so it follows with 0x0B
    // and needs its own case.
    if (vk >= '1' && vk <= '9') return {0x02 + (vk - '1'), false};
    if (vk == '0') return {0x0B, false};
    if (vk >= vk::VK_F1 && vk <= vk::VK_F1 + 9) return {0x3B + (vk - vk::VK_F1), false};
    switch (vk) {
        case vk::VK_ESCAPE: return {0x01, false};
        case vk::VK_BACK: return {0x0E, false};
        case vk::VK_TAB: return {0x0F, false};
        case vk::VK_RETURN: return {0x1C, false};
        case vk::VK_CONTROL: case VK_LCONTROL: return {0x1D, false};
        case VK_RCONTROL: return {0x1D, true};
        case vk::VK_SHIFT: case VK_LSHIFT: return {0x2A, false};
        // Right Shift has a scan code of its own, while right Ctrl and right Alt share the left
        // key's code and differ only in the extended flag.
        case VK_RSHIFT: return {0x36, false};
        case vk::VK_MENU: case VK_LMENU: return {0x38, false};
        case VK_RMENU: return {0x38, true};
        case vk::VK_SPACE: return {0x39, false};
        case vk::VK_HOME: return {0x47, true};
        case vk::VK_UP: return {0x48, true};
        case vk::VK_PRIOR: return {0x49, true};
        case vk::VK_LEFT: return {0x4B, true};
        case vk::VK_RIGHT: return {0x4D, true};
        case vk::VK_END: return {0x4F, true};
        case vk::VK_DOWN: return {0x50, true};
        case vk::VK_NEXT: return {0x51, true};
        case vk::VK_INSERT: return {0x52, true};
        case vk::VK_DELETE: return {0x53, true};
        case 0x7A: return {0x57, false};  // F11
        case 0x7B: return {0x58, false};  // F12
        default: return {0, false};
    }
}

// The character TranslateMessage makes of a key on the US layout (0 = none).
std::uintptr_t charOf(int vk, bool shift, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives a control code whatever Shift is: C becomes 3.
        if (ctrl) return static_cast<std::uintptr_t>(vk - 'A' + 1);
        return static_cast<std::uintptr_t>(shift ? vk : vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    // The shifted characters are indexed by digit, starting at 0: Shift+2 reads index 2, '@'.
    if (vk >= '0' && vk <= '9') return static_cast<std::uintptr_t>(shift ? ")!@#$%^&*("[vk - '0'] : vk);
    switch (vk) {
        case vk::VK_SPACE: return ' ';
        case vk::VK_RETURN: return '\r';
        case vk::VK_ESCAPE: return 0x1B;
        case vk::VK_BACK: return 0x08;
        case vk::VK_TAB: return '\t';
        default: return 0;
    }
}
}  // namespace

bool OffscreenPlatform::GetCursorPos(Point& out) {
    out = cursor_;
    return true;
}

bool OffscreenPlatform::SetCursorPos(int x, int y) {
    injectMouseMove(x, y);  // like the real call, moving the cursor produces a WM_MOUSEMOVE
    return true;
}

std::int16_t OffscreenPlatform::GetAsyncKeyState(int vkey) {
    // -32768 is 0x8000 in 16 bits, the "down now" bit. The low bit is never set. Injection updates
    // keys_ at once, so the answer can run ahead of key messages still queued.
    return keyDown(vkey) ? static_cast<std::int16_t>(-32768) : 0;
}

void OffscreenPlatform::injectMouseMove(int x, int y) {
    // The event stores the clamped position, so later moves do not change where this one is
    // delivered.
    cursor_ = nearestOnMonitor({x, y});  // the cursor cannot leave the monitors
    input_.push_back({InputEvent::Move, cursor_.x, cursor_.y, 0, false});
}

void OffscreenPlatform::injectButton(int vkButton, bool down) {
    if (down) keys_.insert(vkButton);
    else keys_.erase(vkButton);
    input_.push_back({InputEvent::Button, cursor_.x, cursor_.y, vkButton, down});
}

void OffscreenPlatform::injectWheel(int delta) {
    // The vk field carries the signed wheel turn here, not a key code.
    input_.push_back({InputEvent::Wheel, cursor_.x, cursor_.y, delta, false});
}

void OffscreenPlatform::injectKey(int vkey, bool down) {
    // Key events have no position; x and y are reused as flags, which deliverKey decodes.
    InputEvent e{InputEvent::Key, 0, 0, vkey, down};
    // Has to be read before setKey changes the state. A second press without a release finds the
    // key down and so counts as a repeat.
    e.x = keyDown(vkey) ? 1 : 0;  // previous state, for lParam bit 30
    int g = genericKey(vkey);
    auto setKey = [&](int k) {
        if (down) keys_.insert(k);
        else keys_.erase(k);
    };
    setKey(vkey);
    // Keeps sided and generic codes in step: pressing VK_RSHIFT also sets VK_SHIFT, and pressing
    // plain VK_SHIFT also sets VK_LSHIFT.
    if (g != vkey) setKey(g);
    else if (g == vk::VK_SHIFT) setKey(VK_LSHIFT);
    else if (g == vk::VK_CONTROL) setKey(VK_LCONTROL);
    else if (g == vk::VK_MENU) setKey(VK_LMENU);
    e.y = keyDown(vk::VK_MENU) ? 1 : 0;  // Alt after the event, for the context code (bit 29)
    input_.push_back(e);
}

// Reads keys_ when the message is delivered, not when the event was injected.
std::uintptr_t OffscreenPlatform::mouseKeyFlags() const {
    std::uintptr_t f = 0;
    if (keyDown(vk::VK_LBUTTON)) f |= mk::MK_LBUTTON;
    if (keyDown(vk::VK_RBUTTON)) f |= mk::MK_RBUTTON;
    if (keyDown(vk::VK_MBUTTON)) f |= mk::MK_MBUTTON;
    if (keyDown(vk::VK_SHIFT)) f |= mk::MK_SHIFT;
    if (keyDown(vk::VK_CONTROL)) f |= mk::MK_CONTROL;
    return f;
}

void OffscreenPlatform::processInput(const InputEvent& e) {
    if (e.kind == InputEvent::Key) deliverKey(e);
    else if (e.kind == InputEvent::Wheel) deliverWheel(e);
    else deliverMouse(e);
}

void OffscreenPlatform::deliverMouse(const InputEvent& e) {
    Point p{e.x, e.y};
    // Capture overrides the hit test, and also the enabled check below.
    Handle target = capture_ ? capture_ : hitTest(p, true);
    offscreen::WindowObj* w = win(target);
    if (!w) return;
    if (!capture_ && !w->enabled) return;  // a disabled window gets no mouse input
    std::uint32_t m = msg::WM_MOUSEMOVE;
    if (e.kind == InputEvent::Button) {
        switch (e.vk) {
            case vk::VK_LBUTTON: m = e.down ? msg::WM_LBUTTONDOWN : msg::WM_LBUTTONUP; break;
            case vk::VK_RBUTTON: m = e.down ? msg::WM_RBUTTONDOWN : msg::WM_RBUTTONUP; break;
            case vk::VK_MBUTTON: m = e.down ? msg::WM_MBUTTONDOWN : msg::WM_MBUTTONUP; break;
            default: return;
        }
    }
    Rect client = clientRectScreen(*w);
    // Under capture a point outside the client area still counts as inside, so the coordinates
    // sent can be negative.
    bool inClient = capture_ || client.contains(p);
    if (e.kind == InputEvent::Button && e.down && target != active_) {
        Handle root = GetAncestorRoot(target);
        std::intptr_t hit = inClient ? HTCLIENT : HTCAPTION;
        // Hit code in the low word, mouse message in the high word: a left press (0x0201) in the
        // client area gives 0x02010001.
        std::intptr_t lparam = static_cast<std::intptr_t>((hit & 0xFFFF) | (static_cast<std::intptr_t>(m) << 16));
        // DefWindowProc hands WM_MOUSEACTIVATE to the parent first: a child that leaves it
        // unanswered (0) gets its ancestors' answer.
        std::intptr_t r = 0;
        // Climbs from the target until a window answers or the top-level window has been asked.
        // Each window is looked up again after the send, since its handler may have destroyed it.
        for (Handle h = target; h && !r;) {
            r = SendMessage(h, msg::WM_MOUSEACTIVATE, static_cast<std::uintptr_t>(root), lparam);
            offscreen::WindowObj* x = win(h);
            h = x && !isTopLevel(*x) ? x->parent : 0;
        }
        if (r == 0) r = MA_ACTIVATE;
        bool eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
        if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
            // The handlers just called may have destroyed or already activated the root, so both
            // are checked afresh.
            offscreen::WindowObj* rw = win(root);
            if (rw && root != active_ && canActivate(*rw)) activate(root, WA_CLICKACTIVE);
        }
        if (eat) return;
    }
    // Activation runs window procedures that can destroy or move the target, so the earlier
    // pointer and client rectangle must not be reused.
    w = win(target);
    if (!w || !inClient) return;  // non-client messages are not modelled
    client = clientRectScreen(*w);
    int cx = p.x - client.left, cy = p.y - client.top;
    // Narrowing to 16 bits first keeps a negative x out of the high word: -5 becomes 0xFFFB.
    std::intptr_t l = static_cast<std::intptr_t>(static_cast<std::uint16_t>(cx) |
                                                 (static_cast<std::uint32_t>(static_cast<std::uint16_t>(cy)) << 16));
    SendMessage(target, m, mouseKeyFlags(), l);
}

// The turn in the high word of wParam over the key flags; the pointer in screen pixels in lParam.
void OffscreenPlatform::deliverWheel(const InputEvent& e) {
    // The wheel follows the focus, not the window under the pointer.
    const Handle target = focus_ ? focus_ : active_;
    if (!win(target)) return;
    // A turn of -120 becomes 0xFF88, giving 0xFF880000 before the key flags are added.
    const std::uintptr_t w = (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(e.vk)) << 16) | mouseKeyFlags();
    const std::intptr_t l = static_cast<std::intptr_t>(static_cast<std::uint16_t>(e.x) |
                                                       (static_cast<std::uint32_t>(static_cast<std::uint16_t>(e.y)) << 16));
    SendMessage(target, msg::WM_MOUSEWHEEL, w, l);
}

// Calls just the first live hook at or after from. Later hooks run only if that one calls
// CallNextHookEx, which re-enters here one place further on.
std::intptr_t OffscreenPlatform::runHooks(std::size_t from, int code, std::uintptr_t w, std::intptr_t l) {
    ++hookDepth_;
    std::intptr_t r = 0;
    // The copy keeps the hook objects alive and the indices steady while a hook installs or
    // removes others.
    auto chain = hooks_;
    for (std::size_t i = from; i < chain.size(); ++i) {
        if (chain[i]->removed) continue;
        try {
            r = chain[i]->proc(code, w, l);
        } catch (...) {
            --hookDepth_;
            throw;
        }
        break;
    }
    // Only the outermost call sweeps out removed hooks; an inner sweep would take away entries
    // that outer hooks still need to find their place in the chain.
    if (--hookDepth_ == 0)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const auto& h) { return h->removed; }), hooks_.end());
    return r;
}

void OffscreenPlatform::deliverKey(const InputEvent& e) {
    const int vkey = e.vk, g = genericKey(vkey);
    const bool prevDown = e.x != 0, altDown = e.y != 0;
    auto [scan, ext] = scanCode(vkey);
    // The low word is a repeat count of 1. A first press of A gives 0x001E0001, its release
    // 0xC01E0001.
    std::uint32_t bits = 1u | (static_cast<std::uint32_t>(scan & 0xFF) << 16);
    if (ext) bits |= 1u << 24;
    if (altDown) bits |= 1u << 29;
    if (prevDown || !e.down) bits |= 1u << 30;
    if (!e.down) bits |= 1u << 31;
    // Going through int32 sign-extends bit 31, so a release has a negative lParam on 64-bit builds
    // too.
    const std::intptr_t l = static_cast<std::intptr_t>(static_cast<std::int32_t>(bits));
    if (runHooks(0, HC_ACTION, static_cast<std::uintptr_t>(g), l) != 0) return;  // swallowed by a hook
    Handle target = focus_ ? focus_ : active_;
    if (!win(target)) return;
    // Alt combinations, Alt itself and F10 are system keys; with no focus, keys go to the active window as system keys.
    bool sys = altDown || g == vk::VK_MENU || vkey == VK_F10 || !focus_;
    std::uint32_t m = e.down ? (sys ? msg::WM_SYSKEYDOWN : msg::WM_KEYDOWN) : (sys ? msg::WM_SYSKEYUP : msg::WM_KEYUP);
    SendMessage(target, m, static_cast<std::uintptr_t>(g), l);
    // The key handler may have destroyed the target. The character is posted, and processOne takes
    // posted messages before input, so it arrives ahead of the next key.
    if (e.down && !sys && win(target)) {
        if (std::uintptr_t ch = charOf(vkey, keyDown(vk::VK_SHIFT), keyDown(vk::VK_CONTROL)))
            PostMessage(target, msg::WM_CHAR, ch, l);
    }
}

Handle OffscreenPlatform::SetWindowsHookEx(int idHook, HookProc proc, std::uint32_t threadId) {
    if (idHook != WH_KEYBOARD || threadId != kThreadId || !proc) return 0;  // only the thread keyboard hook
    auto h = std::make_shared<offscreen::HookObj>();
    h->handle = newHandle();
    h->proc = std::move(proc);
    hooks_.insert(hooks_.begin(), h);  // the newest hook is called first
    return h->handle;
}

bool OffscreenPlatform::UnhookWindowsHookEx(Handle hook) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [hook](const auto& h) { return h->handle == hook && !h->removed; });
    if (it == hooks_.end()) return false;
    (*it)->removed = true;
    // While a hook is running the entry is only flagged, and runHooks erases it later.
    if (hookDepth_ == 0) hooks_.erase(it);
    return true;
}

std::intptr_t OffscreenPlatform::CallNextHookEx(Handle hook, int code, std::uintptr_t w, std::intptr_t l) {
    // Flagged entries are matched too, so a hook that has just unhooked itself can still pass the
    // key on.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [hook](const auto& h) { return h->handle == hook; });
    // 0 means "not swallowed" to deliverKey.
    if (it == hooks_.end()) return 0;
    return runHooks(static_cast<std::size_t>(it - hooks_.begin()) + 1, code, w, l);
}

std::size_t OffscreenPlatform::liveHookCount() const {
    // Flagged hooks still waiting for the sweep are left out.
    return static_cast<std::size_t>(std::count_if(hooks_.begin(), hooks_.end(), [](const auto& h) { return !h->removed; }));
}

}  // namespace vm
