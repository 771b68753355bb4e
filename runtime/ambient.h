// What the container tells a user control about its site: ambient properties and the parent object.
#pragma once

#include <memory>

#include "runtime/automation.h"
#include "runtime/font.h"

namespace vm {

class ContainerSite {
public:
    virtual ~ContainerSite() = default;
    virtual bool UserMode() { return true; }  // no answer means user mode
    virtual FontRef AmbientFont() { return std::make_shared<Font>(); }
    // The container's parent object (the host form): hWnd and MDIChild read late-bound.
    // nullptr when the container exposes none.
    virtual std::shared_ptr<AutomationObject> Parent() { return nullptr; }
    // The window the control's own window is a child of; 0 for none (the control then makes a hidden one).
    virtual Handle ContainerWindow() { return 0; }
    // The property-changed notification.
    virtual void PropertyChanged(const std::u16string& /*name*/) {}
};

}  // namespace vm
