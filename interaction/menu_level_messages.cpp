// MenuLevel's routed messages: those of its own window and the two of the control's window.
#include "interaction/menu_level.h"

#include "model/control_error.h"
#include "runtime/automation.h"

namespace vm {

namespace {

constexpr std::int32_t kControlMouseMove = msg::WM_MOUSEMOVE, kControlButtonUp = msg::WM_LBUTTONUP;

// The six messages a level has routed to it, in attaching order: four of its own window, two of
// the control's window.
struct RoutedMessage {
    bool ownWindow;
    std::int32_t msg;
};
constexpr RoutedMessage kRoutedMessages[] = {
    {true, msg::WM_ACTIVATE}, {true, msg::WM_PAINT},        {true, msg::WM_TIMER},
    {true, msg::WM_CUST_UNLOAD_MESSAGE}, {false, kControlMouseMove}, {false, kControlButtonUp},
};

}  // namespace

void MenuLevel::AttachMessages() {
    SubclassServer& s = subclassServer();
    const auto self = static_cast<std::int32_t>(m_hWndMB), control = static_cast<std::int32_t>(m_hWndControl);
    try {
        for (const RoutedMessage& r : kRoutedMessages) s.AttachMessage(this, r.ownWindow ? self : control, r.msg);
    } catch (const AutomationError&) {
        // A dead control window: the level still works under the pointer on its own window.
    }
    m_Subclassed = true;
}

void MenuLevel::DetachMessages() {
    m_Subclassed = false;
    SubclassServer& s = subclassServer();
    const auto self = static_cast<std::int32_t>(m_hWndMB), control = static_cast<std::int32_t>(m_hWndControl);
    try {
        for (const RoutedMessage& r : kRoutedMessages) s.DetachMessage(this, r.ownWindow ? self : control, r.msg);
    } catch (const AutomationError&) {
    }
}

// ---------------------------------------------------------------- routed messages

std::int32_t MenuLevel::WindowProc(std::int32_t hwnd, std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam) {
    auto keep = shared_from_this();
    TrapErrors([&] {
        if (m_hWndControl != 0 && hwnd == static_cast<std::int32_t>(m_hWndControl) && hwnd != m_hWndMB) {
            vm::Point rel;
            if (!cursorInside(&rel)) return;
            Platform& p = platform();
            int button = 0;
            // Buttons held now (the down bit), not pressed at some time since the last query.
            if (p.GetAsyncKeyState(vk::VK_LBUTTON) & 0x8000) button += 1;
            if (p.GetAsyncKeyState(vk::VK_RBUTTON) & 0x8000) button += 2;
            if (p.GetAsyncKeyState(vk::VK_MBUTTON) & 0x8000) button += 4;
            const int shift = static_cast<std::int16_t>(wParam & 0xFFFF);
            const auto x = static_cast<float>(rel.x), y = static_cast<float>(rel.y);
            if (uMsg == kControlMouseMove) {
                if (button == 1) MouseMove(button, shift, x, y);
            } else if (uMsg == static_cast<std::int32_t>(msg::WM_MOUSEWHEEL)) {
                if (scroller_ && !m_Closing) scroller_->Wheel(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
            } else if (uMsg == kControlButtonUp) {
                m_ClickItem = ItemFromY(y);
                MouseUp(button, shift, x, y);
            }
            return;
        }
        if (hwnd != static_cast<std::int32_t>(m_hWndMB)) return;
        switch (static_cast<std::uint32_t>(uMsg)) {
            case msg::WM_ACTIVATE:
                platform().SendMessage(static_cast<Handle>(lParam), msg::WM_NCACTIVATE, 1, 1);
                break;
            case msg::WM_PAINT:
                firstPaint();
                break;
            case msg::WM_TIMER:
                // Form timers share the message; only the raw leave-tracking timer is ours here.
                if (static_cast<std::uintptr_t>(wParam) == kLeaveTimerId) leaveTest();
                break;
            case msg::WM_MOUSEWHEEL:
                if (scroller_ && !m_Closing) scroller_->Wheel(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
                break;
            case msg::WM_CUST_UNLOAD_MESSAGE:
                HideToolTip();
                CloseLevel(true);
                break;
            default:
                break;
        }
    });
    return 0;
}

void MenuLevel::firstPaint() {
    if (m_InOpenList) return;
    m_InOpenList = true;
    if (MenuOwner* owner = cMenuPanel()) owner->AddOpenMenu(m_hWndMB);
}

void MenuLevel::leaveTest() {
    if (cursorInside()) return;
    platform().KillTimer(m_hWndMB, kLeaveTimerId);
    m_TrackTimerOn = false;
    CancelToolTip();
    m_CurItem = -1;
}

}  // namespace vm
