/*
 * Sets up a backend, an input driver and an activated host window for each test, and takes them
 * down in reverse. Windows made through makeHost and makePopup share one recorder that appends to
 * log, and their handles go into made_ so that TearDown can destroy them. Canvas is the separate
 * drawing surface for pixel tests; it owns its DC and bitmap and must go before the platform it
 * refers to.
 */
#include "tests/conformance/conformance_fixture.h"

namespace vm::conformance {

void Conformance::SetUp() {
    plat_ = createBackend();
    ASSERT_TRUE(plat_);
    // Installed before the driver and the host are made, so that code calling platform() already
    // reaches this backend.
    setPlatform(plat_.get());
    drv_ = createInputDriver(*plat_);
    ASSERT_TRUE(drv_);
    host = makeHost({60, 60, 460, 360});
    ASSERT_NE(host, 0);
}

void Conformance::TearDown() {
    // TearDown runs even when an assertion in SetUp failed, so the backend may be null here.
    if (plat_) {
        if (plat_->GetCapture()) plat_->ReleaseCapture();
        // Newest first, so popups go before the owners they were given. IsWindow skips those a
        // test, or the end of their owner, has already destroyed.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (plat_->IsWindow(*it)) plat_->DestroyWindow(*it);
        plat_->ProcessPendingMessages();
    }
    // The driver was created from the platform and so is released before it.
    drv_.reset();
    setPlatform(nullptr);
    plat_.reset();
}

WindowProc Conformance::recorder() {
    // The procedure holds a bare pointer to the fixture, so its windows must not outlive it.
    return [this](Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        log.push_back({h, m, w, l});
        return 0;
    };
}

Handle Conformance::makeHost(Rect r) {
    WindowDesc d;
    d.kind = WindowDesc::Kind::Popup;
    d.captioned = true;
    d.toolWindow = false;
    d.visible = true;
    d.rect = r;
    d.title = u"conformance host";
    d.proc = recorder();
    Handle h = P().CreateWindowV(d);
    if (!h) return 0;
    made_.push_back(h);
    P().SetForegroundWindow(h);
    P().SetFocus(h);
    // Activation and focus may arrive through messages, hence a bounded wait. A failure is
    // recorded but the handle is still returned.
    bool ok = D().WaitFor([&] { return P().GetActiveWindow() == h && P().GetFocus() == h; }, kBound);
    EXPECT_TRUE(ok) << "the host window never got activation and focus";
    return h;
}

Handle Conformance::makePopup(Rect r, bool topmost, Handle owner) {
    WindowDesc d;
    d.kind = WindowDesc::Kind::Popup;
    d.parent = owner;
    d.topmost = topmost;
    d.rect = r;
    d.proc = recorder();
    Handle h = P().CreateWindowV(d);
    if (h) made_.push_back(h);
    return h;
}

std::vector<Msg> Conformance::messagesOf(Handle h, std::uint32_t m) const {
    std::vector<Msg> out;
    for (const auto& x : log)
        if (x.hwnd == h && x.msg == m) out.push_back(x);
    return out;
}

Canvas::Canvas(Platform& pl, int width, int height, Color fill) : p(pl), w(width), h(height) {
    screen = p.GetDC(0);
    dc = p.CreateCompatibleDC(screen);
    // Made compatible with the screen, not with dc: a fresh memory DC would give a monochrome
    // bitmap.
    bmp = p.CreateCompatibleBitmap(screen, w, h);
    old = p.SelectObject(dc, bmp);
    p.FillSolidRect(dc, {0, 0, w, h}, fill);
}

Canvas::~Canvas() {
    // The bitmap must leave the DC before it can be deleted.
    p.SelectObject(dc, old);
    p.DeleteObject(bmp);
    p.DeleteDC(dc);
    p.ReleaseDC(0, screen);
}

Rect Canvas::inkBox(Color fill) const {
    // Starts inside out, so a canvas without ink returns {w, h, 0, 0}, which counts as empty.
    // Right and bottom are exclusive, hence the + 1 below.
    Rect r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p.GetPixel(dc, x, y) != fill) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

int Canvas::inkCount(Color fill) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += p.GetPixel(dc, x, y) != fill;
    return n;
}

}  // namespace vm::conformance
