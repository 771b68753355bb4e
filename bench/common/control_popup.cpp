#include "bench/common/control_popup.h"

#include "bench/common/harness.h"
#include "control/velmora30.h"
#include "runtime/user_control.h"

namespace vm::bench {

ControlPopup::ControlPopup(Handle containerWindow, const std::vector<PaintItem>& items)
    : site_(std::make_shared<SimpleContainerSite>()) {
    site_->containerWindow = containerWindow;
    control_ = std::make_unique<Velmora30>(site_);
    control_->InitProperties();
    const std::int16_t m = control_->AddMenu(0, u"bench", VFalse);
    int k = 0;
    for (const PaintItem& it : items) {
        const std::string key = "k" + std::to_string(++k);
        control_->AddMenuItem(m, std::u16string(key.begin(), key.end()), it.caption, VFalse, VTrue, 0, 0, 0, 0,
                              Variant(), it.style, u"", u"", u"", it.hotKey, VFalse);
    }
}

ControlPopup::~ControlPopup() {
    // The control must still exist for close to work; the pump after the reset handles messages
    // left by its destruction.
    close();
    control_.reset();
    platform().ProcessPendingMessages();
}

double ControlPopup::show(int x, int y, int boundMs) {
    Platform& p = platform();
    const float tx = static_cast<float>(x * p.TwipsPerPixelX()), ty = static_cast<float>(y * p.TwipsPerPixelY());
    const auto t0 = Clock::now();
    control_->PopUpMenu(u"bench", tx, ty);
    // The first paint of the level is where the control enters it in its open-menu list.
    for (int spins = 0; control_->OpenMenus().empty(); ++spins) {
        p.ProcessPendingMessages();
        if (!control_->OpenMenus().empty() || microsSince(t0) > boundMs * 1000.0) break;
        // Passes 0 to 64 only pump; later ones also wait in PumpUntil, so a slow paint does not
        // spin at full speed.
        if (spins > 64) p.PumpUntil([&] { return !control_->OpenMenus().empty(); }, 1);
    }
    return control_->OpenMenus().empty() ? -1 : microsSince(t0);
}

Rect ControlPopup::openRect() {
    Rect r;
    if (!control_->OpenMenus().empty()) platform().GetWindowRect(control_->OpenMenus().front(), r);
    return r;
}

void ControlPopup::close() {
    if (control_) control_->CloseMenus();
    platform().ProcessPendingMessages();
}

}  // namespace vm::bench
