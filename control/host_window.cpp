// Finding the host window through the container's parent object (the host form).
#include "control/velmora30.h"

namespace vm {

namespace {

Variant readMember(AutomationObject& o, const char16_t* name) {
    std::vector<Variant> none;
    return o.invoke(name, InvokeKind::PropertyGet, none);
}

}  // namespace

bool Velmora30::IsMDIChildHost() {
    try {
        auto parent = host_->Parent();
        if (!parent) return false;
        Variant v = readMember(*parent, u"MDIChild");
        if (v.isNull()) return false;
        return v.toBoolean() != VFalse;
    } catch (const AutomationError&) {
        return false;  // a parent without MDIChild is no MDI child
    }
}

std::int32_t Velmora30::GetHostWindow() {
    try {
        auto parent = host_->Parent();
        if (!parent) return 0;  // no parent object: no host window to watch
        std::int32_t h = readMember(*parent, u"hWnd").toLong();
        if (IsMDIChildHost()) {
            Platform& p = platform();
            m_MDIhWndParent = static_cast<std::int32_t>(p.GetParent(p.GetParent(static_cast<Handle>(h))));
            return m_MDIhWndParent;
        }
        return h;
    } catch (const AutomationError&) {
        return 0;  // a parent without hWnd: no host window to watch
    }
}

}  // namespace vm

namespace vm {

// The monitor watches the windows the control found; both fields are set once at start-up.
void Velmora30::syncMonitor() {
    monitor_.m_hWndParent = m_hWndParent;
    monitor_.m_MDIhWndParent = m_MDIhWndParent;
}

bool Velmora30::IsHostActive() {
    syncMonitor();
    return monitor_.IsHostActive();
}

void Velmora30::AttachHostMessages() {
    syncMonitor();
    monitor_.AttachHostMessages();
}

// Detaches what AttachHostMessages attached (the monitor keeps the windows it was given).
void Velmora30::DetachHostMessages() { monitor_.DetachHostMessages(); }

}  // namespace vm
