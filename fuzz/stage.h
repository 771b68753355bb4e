// What every fuzz target stands on: a fresh offscreen desktop per input with a host window that
// holds activation and focus, a control sited on it, and the per-thread module state put back to
// "nothing built yet" afterwards, so that one input cannot leak into the next.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "control/velmora30.h"
#include "interaction/hook_registry.h"
#include "keyboard/hot_keys.h"
#include "keyboard/key_names.h"
#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "runtime/user_control.h"
#include "presentation/theme_detect.h"

namespace vm::fuzz {

// A broken rule: libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* rule) {
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}
inline void require(bool ok, const char* rule) {
    if (!ok) fail(rule);
}

class Stage {
public:
    Stage() {
        static Desk* shared = new Desk();  // one desktop per process: building one costs more than an input
        desk_ = shared;
        setPlatform(&desk_->desk);
        resetModule();
        site = std::make_shared<SimpleContainerSite>();
        site->parent = std::make_shared<HostForm>(desk_->host);
        site->containerWindow = desk_->host;
        control = std::make_unique<Velmora30>(site);
    }
    ~Stage() {
        control.reset();
        for (Form* f : loadedForms()) f->Unload();
        subclassServer().reset();
        resetModule();
        // Whatever the input did, only the host window is left, and no timer or hook.
        require(desk_->desk.listWindows().size() == 1, "a window outlived its control");
        require(desk_->desk.liveTimerCount() == 0, "a timer outlived its control");
        require(desk_->desk.liveHookCount() == 0, "a hook outlived its control");
        desk_->desk.SetForegroundWindow(desk_->host);
        desk_->desk.SetFocus(desk_->host);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Velmora30& c() { return *control; }
    // The control as a container starts a new instance of it.
    Velmora30& newInstance() {
        control->InitProperties();
        return *control;
    }
    InputDriver& pointer() { return desk_->input; }

    std::shared_ptr<SimpleContainerSite> site;
    std::unique_ptr<Velmora30> control;

private:
    struct Desk {
        Desk() : input(desk) {
            setPlatform(&desk);
            WindowDesc d;
            d.captioned = true;
            d.visible = true;
            d.toolWindow = false;
            d.rect = Rect{600, 400, 900, 700};
            d.proc = [](Handle, std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
            host = desk.CreateWindowV(d);
            desk.SetForegroundWindow(host);
            desk.SetFocus(host);
        }
        OffscreenPlatform desk;
        OffscreenDriver input;
        Handle host = 0;
    };
    static void resetModule() {
        KeyNamesReady() = false;
        KeyNames() = KeyNameTable();
        IsXPOrLater() = false;
        resetHookRegistry();
        resetKeyboardLayoutCache();
    }
    Desk* desk_ = nullptr;
};

// The automation error number f raised, 0 for none.
template <class F>
std::int32_t errorOf(F&& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace vm::fuzz
