// The subclassing server: routes chosen messages of any window to ISubclass clients and keeps
// named 32-bit window properties. One server per UI thread, created on first use.
// The window's own procedure always processes every message; clients observe them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace vm {

class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual std::int32_t MsgResponse() { return 2; }
    virtual void SetMsgResponse(std::int32_t) {}
    virtual std::int32_t WindowProc(std::int32_t hwnd, std::int32_t msg, std::int32_t wParam, std::int32_t lParam) = 0;
};

class SubclassServer {
public:
    // Each raises an AutomationError in its caller when it fails (a dead window, for example).
    void AttachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg);
    void DetachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg);
    void SetWindowProperty(std::int32_t hwnd, const std::u16string& name, std::int32_t value);
    std::int32_t GetWindowProperty(std::int32_t hwnd, const std::u16string& name);  // 0 when absent
    void RemoveWindowProperty(std::int32_t hwnd, const std::u16string& name);
};

// The server of the calling thread.
SubclassServer& subclassServer();

}  // namespace vm
