// A fresh desktop per test with a control on it, and the per-thread module state (key names,
// the XP flag, the hook registry) put back to "nothing built yet".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "control/velmora30.h"
#include "interaction/hook_registry.h"
#include "keyboard/key_names.h"
#include "runtime/user_control.h"
#include "presentation/theme_detect.h"
#include "tests/runtime/desktop_fixture.h"

namespace vm::test {

// What an automation error carried; number 0 when nothing was raised.
struct Raised {
    std::int32_t number = 0;
    std::u16string source, description;
};

inline Raised raisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return Raised{e.number, e.source, e.description};
    }
    return Raised{};
}

inline std::string s8(const std::u16string& s) { return narrow(s); }

class ControlTest : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        resetModuleState();
        site = std::make_shared<SimpleContainerSite>();
    }
    void TearDown() override {
        controls.clear();
        resetModuleState();
        Desktop::TearDown();
    }
    static void resetModuleState() {
        KeyNamesReady() = false;
        KeyNames() = KeyNameTable();
        IsXPOrLater() = false;
        resetHookRegistry();
    }

    // A new control on the given site (the fixture's by default), already through InitProperties.
    Velmora30& newControl(std::shared_ptr<SimpleContainerSite> on = nullptr) {
        controls.push_back(std::make_unique<Velmora30>(on ? on : site));
        controls.back()->InitProperties();
        return *controls.back();
    }
    // A control that has only been created (Initialize ran).
    Velmora30& createdControl(std::shared_ptr<SimpleContainerSite> on = nullptr) {
        controls.push_back(std::make_unique<Velmora30>(on ? on : site));
        return *controls.back();
    }
    void destroy(Velmora30& c) {
        for (auto it = controls.begin(); it != controls.end(); ++it)
            if (it->get() == &c) {
                controls.erase(it);
                return;
            }
    }

    // The source an error of the control carries: the component's file base name (the shipped
    // library's, or the test program's under Windows) and the tag.
    std::u16string src(const char16_t* tag) { return p().ModuleBaseName() + u"." + tag; }

    std::shared_ptr<SimpleContainerSite> site;
    std::vector<std::unique_ptr<Velmora30>> controls;
};

}  // namespace vm::test
