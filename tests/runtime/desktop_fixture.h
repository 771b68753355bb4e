// A fresh desktop of the build's backend per test, with its input driver; everything the runtime
// keeps per thread is cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/driver.h"
#include "runtime/automation.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "tests/support/error_of.h"

namespace vm::test {

using vm::errorOf;

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        backend = createBackend();
        setPlatform(backend.get());
        input = createInputDriver(*backend);
    }
    void TearDown() override {
        for (Form* f : loadedForms()) f->Unload();
        subclassServer().reset();
        input.reset();
        setPlatform(nullptr);
        backend.reset();
    }
    Platform& p() { return *backend; }

    // Screen pixel through the screen DC, as a caller of the interface reads it.
    Color screenPixel(int x, int y) {
        Handle dc = p().GetDC(0);
        Color c = p().GetPixel(dc, x, y);
        p().ReleaseDC(0, dc);
        return c;
    }

    // Shows a form topmost without activation at (x, y) pixels, as the menu code does, and lets it paint.
    void showAt(Form& f, int x, int y) {
        p().SetWindowPos(f.hWnd(), swp::HWND_TOPMOST, x, y, 0, 0,
                         swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
        DoEvents();
    }

    std::unique_ptr<Platform> backend;
    std::unique_ptr<InputDriver> input;
};

// The automation error number f raised, 0 for none.
}  // namespace vm::test
