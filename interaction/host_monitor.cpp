/*
 * Turns messages of the host window and the MDI frame into closing the menus, clearing the tooltip
 * or nothing. WindowProc handles the wheel through passWheel and asks decide about the rest;
 * decide only reads state, and WindowProc applies its answer to the owner. Both window handles
 * must be set before AttachHostMessages and stay the same until DetachHostMessages, since each
 * builds its list of subscriptions from them.
 */
#include "interaction/host_monitor.h"

#include <algorithm>

#include "model/control_error.h"
#include "platform/platform.h"
#include "runtime/automation.h"

namespace vm {

namespace {

// Both tables hold the same eight messages. Their order matters only when an attach or detach
// fails, because the messages after it are then not processed.
constexpr std::uint32_t kFrameMessages[] = {msg::WM_ACTIVATEAPP, msg::WM_ACTIVATE,     msg::WM_GETMINMAXINFO,
                                            msg::WM_MOUSEACTIVATE, msg::WM_LBUTTONDOWN, msg::WM_RBUTTONDOWN,
                                            msg::WM_MBUTTONDOWN, msg::WM_CAPTURECHANGED};
constexpr std::uint32_t kHostMessages[] = {msg::WM_MOUSEACTIVATE, msg::WM_GETMINMAXINFO, msg::WM_ACTIVATE,
                                           msg::WM_ACTIVATEAPP,   msg::WM_LBUTTONDOWN,   msg::WM_RBUTTONDOWN,
                                           msg::WM_MBUTTONDOWN,   msg::WM_CAPTURECHANGED};

}  // namespace

// Works from the object pointer, not the window handles, so it also drops subscriptions left by a
// detach that stopped early.
HostMonitor::~HostMonitor() { subclassServer().DetachAll(this); }

bool HostMonitor::IsHostActive() const {
    bool active = false;
    TrapErrors([&] { active = static_cast<std::int32_t>(platform().GetActiveWindow()) == m_hWndParent; });
    return active;
}

void HostMonitor::AttachHostMessages() {
    TrapErrors([&] {
        SubclassServer& s = subclassServer();
        if (m_MDIhWndParent != 0)
            for (std::uint32_t m : kFrameMessages) s.AttachMessage(this, m_MDIhWndParent, static_cast<std::int32_t>(m));
        if (m_hWndParent != 0)
            for (std::uint32_t m : kHostMessages) s.AttachMessage(this, m_hWndParent, static_cast<std::int32_t>(m));
        // The wheel stays out of the tables because it never reaches decide, and it is watched on
        // the host window alone.
        if (m_hWndParent != 0) s.AttachMessage(this, m_hWndParent, msg::WM_MOUSEWHEEL);
    });
}

void HostMonitor::DetachHostMessages() {
    TrapErrors([&] {
        SubclassServer& s = subclassServer();
        if (m_MDIhWndParent != 0)
            for (std::uint32_t m : kFrameMessages) s.DetachMessage(this, m_MDIhWndParent, static_cast<std::int32_t>(m));
        if (m_hWndParent != 0)
            for (std::uint32_t m : kHostMessages) s.DetachMessage(this, m_hWndParent, static_cast<std::int32_t>(m));
        if (m_hWndParent != 0) s.DetachMessage(this, m_hWndParent, msg::WM_MOUSEWHEEL);
    });
}

// lParam is looked up as a window handle whatever the message. For WM_ACTIVATE and
// WM_CAPTURECHANGED it is the other window involved, so activation or capture passing to an open
// level leaves the menus up.
HostMonitor::Outcome HostMonitor::decide(std::int32_t hwnd, std::int32_t m, std::int32_t lParam) const {
    const auto message = static_cast<std::uint32_t>(m);
    const std::vector<Handle>& open = owner_.OpenMenus();
    const bool empty = open.empty();
    const bool inList = std::find(open.begin(), open.end(), static_cast<Handle>(lParam)) != open.end();
    const Outcome otherwise = owner_.LastMenu() != 0 ? Outcome::Close : Outcome::ClearTip;

    // When both handles are the same window, this branch answers for it and the host table below
    // is never reached.
    if (m_MDIhWndParent != 0 && hwnd == m_MDIhWndParent) {
        switch (message) {
            case msg::WM_ACTIVATE:
            case msg::WM_ACTIVATEAPP:
            case msg::WM_CAPTURECHANGED:
                if (empty) return Outcome::ClearTip;
                if (inList) return Outcome::Ignore;
                return otherwise;  // lParam 0 decides as any other value
            case msg::WM_MOUSEACTIVATE:
            case msg::WM_LBUTTONDOWN:
            case msg::WM_RBUTTONDOWN:
            case msg::WM_MBUTTONDOWN:
                if (empty) return Outcome::ClearTip;
                if (inList || lParam == 0) return Outcome::Ignore;
                return otherwise;
            default:
                return Outcome::Ignore;  // WM_GETMINMAXINFO and anything else
        }
    }
    if (m_hWndParent != 0 && hwnd == m_hWndParent) {
        switch (message) {
            case msg::WM_ACTIVATE:
            case msg::WM_ACTIVATEAPP:
                if (empty) return Outcome::ClearTip;
                if (inList) return Outcome::Ignore;
                // Differs from the frame's table: with one level open, LastMenu nonzero and lParam
                // 0, WM_ACTIVATE is ignored here but gives Close there.
                if (lParam == 0) return owner_.LastMenu() != 0 ? Outcome::Ignore : Outcome::ClearTip;
                return otherwise;
            case msg::WM_MOUSEACTIVATE:
            // Decided like a click here, while the frame's table ignores it.
            case msg::WM_GETMINMAXINFO:
            case msg::WM_LBUTTONDOWN:
            case msg::WM_RBUTTONDOWN:
            case msg::WM_MBUTTONDOWN:
            case msg::WM_CAPTURECHANGED:
                if (empty) return Outcome::ClearTip;
                if (inList || lParam == 0) return Outcome::Ignore;
                return otherwise;
            default:
                return Outcome::Ignore;
        }
    }
    return Outcome::Ignore;
}

// Menus are shown without activation, so the wheel goes to the host's focused window, never to a
// level: hand it on to the open level under the pointer, whose own window scrolls it.
void HostMonitor::passWheel(std::int32_t wParam, std::int32_t lParam) {
    Platform& p = platform();
    Point at;
    if (!p.GetCursorPos(at)) return;
    const Handle under = p.WindowFromPoint(at);
    const std::vector<Handle>& open = owner_.OpenMenus();
    // A wheel over anything but an open level is dropped here; sending it to the host window would
    // only bring it back to WindowProc.
    if (!under || std::find(open.begin(), open.end(), under) == open.end()) return;
    // The unsigned cast keeps a backward notch intact: a delta of -120 makes wParam 0xFF880000,
    // which is negative as an int and would be sign-extended if widened directly to 64 bits.
    p.SendMessage(under, msg::WM_MOUSEWHEEL, static_cast<std::uint32_t>(wParam), lParam);
}

std::int32_t HostMonitor::WindowProc(std::int32_t hwnd, std::int32_t m, std::int32_t wParam, std::int32_t lParam) {
    TrapErrors([&] {
        if (static_cast<std::uint32_t>(m) == msg::WM_MOUSEWHEEL) {
            if (hwnd == m_hWndParent) passWheel(wParam, lParam);
            return;
        }
        switch (decide(hwnd, m, lParam)) {
            case Outcome::Close:
                owner_.CloseMenus();
                break;
            case Outcome::ClearTip:
                owner_.ClearToolTip();
                break;
            case Outcome::Ignore:
                break;
        }
    });
    // The result is 0 whatever was decided, also after a trapped error.
    return 0;
}

}  // namespace vm
