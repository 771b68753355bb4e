// Watching the host's windows so that menus go away when the user turns to something else: clicks
// and activation changes on the host form (or, for an MDI child form, on the MDI frame) close the
// menus or just the tooltip, by two message tables; the MDI frame's table is consulted first. The
// host window's wheel is handed on to the open level under the pointer.
#pragma once

#include <cstdint>

#include "interaction/menu_owner.h"
#include "runtime/subclass_server.h"

namespace vm {

class HostMonitor : public ISubclass {
public:
    enum class Outcome { Ignore, ClearTip, Close };

    explicit HostMonitor(MenuOwner& owner) : owner_(owner) {}
    ~HostMonitor() override;

    // Set once by the control's start-up (both hold the frame for an MDI child host).
    std::int32_t m_hWndParent = 0;
    std::int32_t m_MDIhWndParent = 0;

    // GetActiveWindow() is the host window; False on any error.
    bool IsHostActive() const;
    // The frame's eight messages first, then the host window's; each stops at the first error.
    void AttachHostMessages();
    void DetachHostMessages();

    // What a watched message does, from the two tables.
    Outcome decide(std::int32_t hwnd, std::int32_t msg, std::int32_t lParam) const;
    std::int32_t WindowProc(std::int32_t hwnd, std::int32_t msg, std::int32_t wParam, std::int32_t lParam) override;

private:
    void passWheel(std::int32_t wParam, std::int32_t lParam);
    MenuOwner& owner_;
};

}  // namespace vm
