// The subclassing server: message routing to ISubclass clients over platform message observers,
// and named window properties.
#include "runtime/subclass_server.h"

#include <algorithm>

#include "runtime/automation.h"

namespace vm {

namespace {

// Window handles travel as Long; sign extension gives back the platform's handle on both bitnesses.
Handle toHandle(std::int32_t h) { return static_cast<Handle>(h); }

[[noreturn]] void fail() { raiseRuntimeError(SubclassServer::kFailure); }

// The server's mark on each window it observes. A window that does not carry the mark of its
// entry is a new window under a reused handle (or one of a replaced desktop): the entry is stale.
const std::u16string kMarkProp = u"vm.SubclassServer.Entry";

}  // namespace

// Calls nothing: the server ends with its thread, after the platform's own per-thread tables may
// have ended. An observer it leaves on a window that outlives it sees the server gone and does
// nothing.
SubclassServer::~SubclassServer() { alive_.reset(); }

void SubclassServer::checkPlatform() {
    Platform* p = &platform();
    if (p != platform_) {
        windows_.clear();  // the windows belonged to a platform that is gone
        platform_ = p;
    }
}

void SubclassServer::reset() {
    windows_.clear();
    platform_ = nullptr;
}

SubclassServer::WindowEntry* SubclassServer::entryFor(Handle h) {
    auto it = windows_.find(h);
    if (it != windows_.end() && platform().GetProp(h, kMarkProp) != it->second->mark) {
        windows_.erase(it);
        it = windows_.end();
    }
    if (it == windows_.end()) {
        auto entry = std::make_shared<WindowEntry>();
        entry->mark = nextMark_++;
        if (nextMark_ <= 0) nextMark_ = 1;
        bool ok = platform().AddMessageObserver(
            h, kObserverId,
            [this, h, alive = std::weak_ptr<const bool>(alive_)](Handle, std::uint32_t m, std::uintptr_t w,
                                                                  std::intptr_t l) {
                if (!alive.expired()) route(h, m, w, l);
            });
        if (!ok) return nullptr;
        platform().SetProp(h, kMarkProp, entry->mark);
        it = windows_.emplace(h, entry).first;
    }
    return it->second.get();
}

void SubclassServer::AttachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg) {
    checkPlatform();
    Handle h = toHandle(hwnd);
    if (!client || !h || !platform().IsWindow(h)) fail();
    WindowEntry* entry = entryFor(h);
    if (!entry) fail();
    auto& list = entry->attachments;
    for (const auto& a : list)
        if (a.client == client && a.msg == msg) return;
    list.push_back({client, msg});
}

void SubclassServer::DetachMessage(ISubclass* client, std::int32_t hwnd, std::int32_t msg) {
    checkPlatform();
    Handle h = toHandle(hwnd);
    if (!client || !h) fail();
    auto it = windows_.find(h);
    if (it == windows_.end()) return;
    auto& list = it->second->attachments;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Attachment& a) { return a.client == client && a.msg == msg; }),
               list.end());
    if (it->second->unused()) dropWindow(h, platform().IsWindow(h));
}

void SubclassServer::DetachAll(ISubclass* client) {
    if (!hasPlatform()) return;
    checkPlatform();
    std::vector<Handle> emptied;
    for (auto& [h, entry] : windows_) {
        auto& list = entry->attachments;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Attachment& a) { return a.client == client; }),
                   list.end());
        if (entry->unused()) emptied.push_back(h);
    }
    for (Handle h : emptied) dropWindow(h, platform().IsWindow(h));
}

bool SubclassServer::isAttached(ISubclass* client, std::int32_t hwnd, std::int32_t msg) const {
    auto it = windows_.find(toHandle(hwnd));
    if (it == windows_.end()) return false;
    for (const auto& a : it->second->attachments)
        if (a.client == client && a.msg == msg) return true;
    return false;
}

void SubclassServer::dropWindow(Handle h, bool removeObserver) {
    windows_.erase(h);
    if (removeObserver) {
        platform().RemoveMessageObserver(h, kObserverId);
        platform().RemoveProp(h, kMarkProp);
    }
}

void SubclassServer::route(Handle h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
    auto it = windows_.find(h);
    if (it == windows_.end()) return;
    // The entry stays alive while it is routed even if the window's attachments end meanwhile.
    std::shared_ptr<WindowEntry> entry = it->second;
    std::vector<ISubclass*> clients;
    for (const auto& a : entry->attachments)
        if (a.msg == static_cast<std::int32_t>(msg)) clients.push_back(a.client);
    for (ISubclass* c : clients) {
        // Skip a client that an earlier client (or the window's own end) detached meanwhile.
        auto now = windows_.find(h);
        if (now == windows_.end() || now->second != entry) break;
        bool still = std::any_of(entry->attachments.begin(), entry->attachments.end(), [&](const Attachment& a) {
            return a.client == c && a.msg == static_cast<std::int32_t>(msg);
        });
        if (!still) continue;
        try {
            c->WindowProc(static_cast<std::int32_t>(h), static_cast<std::int32_t>(msg), static_cast<std::int32_t>(w),
                          static_cast<std::int32_t>(l));
        } catch (...) {
            // Clients trap their own errors; one that does not must not break the window's dispatch.
        }
    }
    if (msg == msg::WM_DESTROY || msg == msg::WM_NCDESTROY) {
        auto now = windows_.find(h);
        if (now != windows_.end() && now->second == entry) dropWindow(h, true);
    }
}

void SubclassServer::SetWindowProperty(std::int32_t hwnd, const std::u16string& name, std::int32_t value) {
    checkPlatform();
    Handle h = toHandle(hwnd);
    if (!h || !platform().IsWindow(h)) fail();
    if (!platform().SetProp(h, name, value)) fail();
    // A window the platform cannot observe is answered by the system alone.
    if (WindowEntry* entry = entryFor(h)) entry->properties[name] = value;
}

std::int32_t SubclassServer::GetWindowProperty(std::int32_t hwnd, const std::u16string& name) {
    Handle h = toHandle(hwnd);
    if (!h) return 0;
    // An entry lives no longer than its window, so a property found in it is the window's.
    if (hasPlatform() && &platform() == platform_) {
        auto it = windows_.find(h);
        if (it != windows_.end()) {
            auto p = it->second->properties.find(name);
            if (p != it->second->properties.end()) return p->second;
        }
    }
    if (!platform().IsWindow(h)) return 0;
    return static_cast<std::int32_t>(platform().GetProp(h, name));
}

void SubclassServer::RemoveWindowProperty(std::int32_t hwnd, const std::u16string& name) {
    checkPlatform();
    Handle h = toHandle(hwnd);
    if (!h) fail();
    if (!platform().IsWindow(h)) return;
    platform().RemoveProp(h, name);
    auto it = windows_.find(h);
    if (it == windows_.end()) return;
    it->second->properties.erase(name);
    if (it->second->unused()) dropWindow(h, true);
}

SubclassServer& subclassServer() {
    thread_local SubclassServer server;
    return server;
}

}  // namespace vm
