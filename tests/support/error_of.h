// Shared by the suites: the automation error number a call raised.
#pragma once

#include <functional>

#include "runtime/automation.h"

namespace vm {

// Runs f and returns the automation error number it raised, or 0 when it raised nothing.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace vm
