// Shared fixture of the platform conformance suite. Written only against platform.h and driver.h,
// so the same cases run on the offscreen desktop (native) and on the win32 backend (under Wine).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/driver.h"
#include "platform/platform.h"

namespace vm::conformance {

struct Msg {
    Handle hwnd;
    std::uint32_t msg;
    std::uintptr_t w;
    std::intptr_t l;
};

constexpr int kBound = 3000;  // ms: the most any condition may take to come true

class Conformance : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform& P() { return *plat_; }
    InputDriver& D() { return *drv_; }

    // A captioned, normal top-level window that holds activation and focus (the host of a test).
    Handle makeHost(Rect r);
    // A borderless popup (tool window), hidden at creation.
    Handle makePopup(Rect r, bool topmost, Handle owner = 0);
    // Every message a window made by this fixture receives, in order.
    std::vector<Msg> log;
    std::vector<Msg> messagesOf(Handle h, std::uint32_t m) const;
    int countOf(Handle h, std::uint32_t m) const { return static_cast<int>(messagesOf(h, m).size()); }
    // Dispatch what is pending and let a little time pass, so stray messages would show up.
    void settle() { D().Advance(50); }

    Handle host = 0;

private:
    WindowProc recorder();
    std::unique_ptr<Platform> plat_;
    std::unique_ptr<InputDriver> drv_;
    std::vector<Handle> made_;
};

// Pixels of a memory DC, for text and blit checks.
struct Canvas {
    Platform& p;
    Handle screen = 0, dc = 0, bmp = 0, old = 0;
    int w, h;
    Canvas(Platform& pl, int width, int height, Color fill = rgb(255, 255, 255));
    ~Canvas();
    // Bounding box of pixels that differ from the fill; empty (right <= left) when none.
    Rect inkBox(Color fill = rgb(255, 255, 255)) const;
    int inkCount(Color fill = rgb(255, 255, 255)) const;
};

}  // namespace vm::conformance
