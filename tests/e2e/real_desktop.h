// The real desktop an end-to-end suite drives: the backend made current with its input driver,
// the thread's key names, keyboard-layout cache and hook registry fresh, the pointer parked. The
// suite drops its controls and forms first; close() then lets the last messages run and takes the
// globals down in the order the control's own code needs them.
#pragma once

#include <memory>

#include "interaction/hook_registry.h"
#include "keyboard/hot_keys.h"
#include "keyboard/key_names.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "runtime/subclass_server.h"
#include "tests/e2e/screen.h"

namespace vm::e2e {

class RealDesktop {
public:
    void open() {
        backend_ = createBackend();
        setPlatform(backend_.get());
        input_ = createInputDriver(*backend_);
        KeyNamesReady() = false;
        KeyNames() = KeyNameTable();
        resetHookRegistry();
        resetKeyboardLayoutCache();
        input_->MoveMouse(kParked.x, kParked.y);
    }
    void close() {
        if (!backend_) return;
        backend_->ProcessPendingMessages();
        subclassServer().reset();
        resetHookRegistry();
        input_.reset();
        setPlatform(nullptr);
        backend_.reset();
    }

    Platform& platform() { return *backend_; }
    InputDriver& input() { return *input_; }

private:
    std::unique_ptr<Platform> backend_;
    std::unique_ptr<InputDriver> input_;
};

}  // namespace vm::e2e
