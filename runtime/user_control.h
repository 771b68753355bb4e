// What a control instance gets from its container: its own window, its size, Enabled, and the
// container's site (ambient properties, the parent object, the property-changed notification).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "runtime/ambient.h"
#include "runtime/automation.h"

namespace vm {

// A site that answers like a container without opinions: user mode, the default ambient font,
// no parent object, no container window.
class DefaultContainerSite : public ContainerSite {};

class UserControlHost {
public:
    // The window is created at once: a child of site->ContainerWindow(), or a hidden popup when
    // the container gives none. A null site means a DefaultContainerSite. The child is visible,
    // except that a control invisible at run time keeps it hidden when the container is in user
    // mode: it still carries the control's window property and messages, but shows nothing of its
    // own on the form (nor takes the form's clicks there).
    explicit UserControlHost(std::shared_ptr<ContainerSite> site = nullptr, bool invisibleAtRunTime = false);
    ~UserControlHost();  // destroys the window
    UserControlHost(const UserControlHost&) = delete;
    UserControlHost& operator=(const UserControlHost&) = delete;

    Handle hWnd() const { return hwnd_; }
    ContainerSite& Site() { return *site_; }
    std::shared_ptr<ContainerSite> SitePtr() const { return site_; }

    // Ambient properties and the parent object, straight from the site.
    bool UserMode() { return site_->UserMode(); }
    FontRef AmbientFont() { return site_->AmbientFont(); }
    std::shared_ptr<AutomationObject> Parent() { return site_->Parent(); }
    void PropertyChanged(const std::u16string& name) { site_->PropertyChanged(name); }

    // Whether the window shows once a container puts it on its form: not for a control invisible
    // at run time in user mode. Decided with the window, from the mode the control starts in.
    bool visibleOnForm() const { return visibleOnForm_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);  // EnableWindow on the control's window

    // Size in twips (the screen's twips per pixel, rounded to an integer).
    double Width();
    double Height();
    void SetWidth(double twips);
    void SetHeight(double twips);
    void SetSize(double widthTwips, double heightTwips);

    // Messages of the control's own window, before default processing (return true when handled).
    std::function<bool(std::uint32_t, std::uintptr_t, std::intptr_t, std::intptr_t&)> OnMessage;

    // Destroys the window early (a container that tears its site down before the control).
    void DestroyWindow();

private:
    std::shared_ptr<ContainerSite> site_;
    Handle hwnd_ = 0;
    bool visibleOnForm_ = true;
    bool enabled_ = true;
    // Shared with the window procedure, which may outlive a moved-from or destroyed host briefly.
    std::shared_ptr<UserControlHost*> self_;
};

// A host form for C++ hosts and tests, reached late-bound like a container's parent object:
// properties hWnd (Long) and MDIChild (Boolean), names in any case.
class HostForm : public AutomationObject {
public:
    explicit HostForm(Handle hwnd = 0, bool mdiChild = false) : hwnd(hwnd), mdiChild(mdiChild) {}
    Handle hwnd;
    bool mdiChild;
    std::u16string typeName() const override { return u"Form"; }
    Variant invoke(const std::u16string& member, InvokeKind kind, std::vector<Variant>& args) override;
};

// A site for C++ hosts and tests with every answer settable.
class SimpleContainerSite : public ContainerSite {
public:
    bool userMode = true;
    FontRef ambientFont = std::make_shared<Font>();
    std::shared_ptr<AutomationObject> parent;
    Handle containerWindow = 0;
    std::vector<std::u16string> changed;  // PropertyChanged names, in order

    bool UserMode() override { return userMode; }
    FontRef AmbientFont() override { return ambientFont; }
    std::shared_ptr<AutomationObject> Parent() override { return parent; }
    Handle ContainerWindow() override { return containerWindow; }
    void PropertyChanged(const std::u16string& name) override { changed.push_back(name); }
};

}  // namespace vm
