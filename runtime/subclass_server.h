// The subclassing server: routes chosen messages of any window to ISubclass clients and keeps
// named 32-bit window properties. One server per UI thread, created on first use.
// The window's own procedure always processes every message; clients observe them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vm {

class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual std::int32_t MsgResponse() { return 2; }
    virtual void SetMsgResponse(std::int32_t) {}
    virtual std::int32_t WindowProc(std::int32_t hwnd, std::int32_t msg, std::int32_t wParam, std::int32_t lParam) = 0;
};

// How it works: one platform message observer per window with attachments. The observer runs after
// the window's own procedure, so every client sees a message the window has already processed;
// the client's result and MsgResponse change nothing. Clients of one (window, message) are called
// in the order they attached. A client detached, or a window destroyed, while a message is being
// routed is not called any more for it; a client may detach itself or unload its window from
// WindowProc. An exception thrown by a client stops at the server (clients trap their own errors).
// Attaching the same (client, window, message) again changes nothing: the client is called once
// per message and one DetachMessage ends it. A window's attachments end when it is destroyed (the
// clients still receive its WM_DESTROY when they attached it).
//
// Failures raise error 5 "Invalid procedure call or argument" (source empty): a zero window handle
// (every call but GetWindowProperty), a null client, a dead window for AttachMessage and
// SetWindowProperty, or a platform call that fails. A destroyed window's attachments and
// properties ended with it, so DetachMessage and RemoveWindowProperty on a dead window succeed
// without doing anything; so does DetachMessage of a message that was not attached.
// GetWindowProperty never fails: 0 for a dead window, a zero handle or an absent name.
// Window handles are Long: they are sign-extended to the platform's handles.
//
// The properties the server sets are written on the window (for anyone who reads them there) and
// kept in the window's entry, which ends with the window: GetWindowProperty answers those from
// the entry without asking the system, and asks the system for any other.
class SubclassServer {
public:
    static constexpr std::int32_t kFailure = 5;
    static constexpr std::uintptr_t kObserverId = 0x53436C73;  // the server's observer on each window

    SubclassServer() = default;
    ~SubclassServer();
    SubclassServer(const SubclassServer&) = delete;
    SubclassServer& operator=(const SubclassServer&) = delete;

    // Each raises an AutomationError in its caller when it fails (a dead window, for example).
    void AttachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg);
    void DetachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg);
    void SetWindowProperty(std::int32_t hwnd, const std::u16string& name, std::int32_t value);
    std::int32_t GetWindowProperty(std::int32_t hwnd, const std::u16string& name);  // 0 when absent
    void RemoveWindowProperty(std::int32_t hwnd, const std::u16string& name);

    // Ends every attachment of a client (for a client that goes away); never fails.
    void DetachAll(ISubclass* client);
    bool isAttached(ISubclass* client, std::int32_t hwnd, std::int32_t msg) const;
    std::size_t windowCount() const { return windows_.size(); }  // windows with an observer
    // Forgets everything without calling the platform (for a platform that has been replaced).
    void reset();

private:
    struct Attachment {
        ISubclass* client;
        std::int32_t msg;
    };
    struct WindowEntry {
        std::vector<Attachment> attachments;
        std::map<std::u16string, std::int32_t> properties;  // the ones this server set on the window
        std::int32_t mark = 0;  // also stored on the window: tells a stale entry from a reused handle
        bool unused() const { return attachments.empty() && properties.empty(); }
    };
    // The window's entry, made (with the server's observer on the window) when it has none; null
    // when the platform cannot observe the window.
    WindowEntry* entryFor(Handle hwnd);
    void route(Handle hwnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l);
    void dropWindow(Handle hwnd, bool removeObserver);
    void checkPlatform();

    std::map<Handle, std::shared_ptr<WindowEntry>> windows_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);  // observers hold it weakly
    Platform* platform_ = nullptr;
    std::int32_t nextMark_ = 1;
};

// The server of the calling thread.
SubclassServer& subclassServer();

}  // namespace vm
