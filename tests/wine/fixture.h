// A fresh win32 backend per test, installed as the thread's platform, plus its input driver.
// Windows created through win() are destroyed at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"

namespace vm::test {

class Win32Test : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = createBackend();
        setPlatform(backend_.get());
        driver_ = createInputDriver(*backend_);
    }
    void TearDown() override {
        for (Handle h : windows_) p().DestroyWindow(h);
        p().ProcessPendingMessages();
        setPlatform(nullptr);
    }
    Platform& p() { return *backend_; }
    InputDriver& input() { return *driver_; }

    Handle win(WindowDesc d) {
        Handle h = p().CreateWindowV(d);
        if (h) windows_.push_back(h);
        return h;
    }
    // A captioned host that has activation and focus, as an application's main window would.
    Handle activeHost(WindowProc proc = {}) {
        WindowDesc d;
        d.captioned = true;
        d.visible = true;
        d.rect = Rect{100, 100, 500, 400};
        d.title = u"host";
        d.proc = std::move(proc);
        Handle h = win(d);
        p().SetForegroundWindow(h);
        p().SetFocus(h);
        input().WaitFor([&] { return p().GetActiveWindow() == h && p().GetFocus() == h; }, 2000);
        return h;
    }

private:
    std::unique_ptr<Platform> backend_;
    std::unique_ptr<InputDriver> driver_;
    std::vector<Handle> windows_;
};

}  // namespace vm::test
