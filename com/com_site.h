// The container as the control sees it (vm::ContainerSite) over the OLE client site: ambient
// UserMode and Font read from the site's IDispatch, the site's window, and the host form.
#pragma once

// The project's headers first: their constants share names with Windows macros.
#include "runtime/ambient.h"

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

namespace vm::com {

class ComSite : public ContainerSite {
public:
    ComSite() = default;
    ~ComSite() override;
    ComSite(const ComSite&) = delete;
    ComSite& operator=(const ComSite&) = delete;

    // Replaces the client site (null: no container).
    void setClientSite(IOleClientSite* site);
    IOleClientSite* clientSite() const { return site_; }
    // The site's in-place interface, or null (one reference for the caller).
    IOleInPlaceSite* inPlaceSite() const;

    // An ambient property from the site's IDispatch; false when the container has no answer.
    bool ambient(DISPID id, VARIANT& out) const;

    bool UserMode() override;
    FontRef AmbientFont() override;
    std::shared_ptr<AutomationObject> Parent() override;
    Handle ContainerWindow() override;

private:
    IOleClientSite* site_ = nullptr;
};

// The host form of a window inside a container: the nearest MDI child form on the way up, or the
// top-level window (null when hwnd is null).
std::shared_ptr<AutomationObject> hostFormOf(HWND hwnd);

}  // namespace vm::com
