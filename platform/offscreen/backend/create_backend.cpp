// The backend of native builds: the offscreen desktop and its driver.
#include "platform/driver.h"
#include "platform/offscreen/offscreen_driver.h"

namespace vm {

std::unique_ptr<Platform> createBackend() { return std::make_unique<OffscreenPlatform>(); }

std::unique_ptr<InputDriver> createInputDriver(Platform& p) {
    auto* desk = dynamic_cast<OffscreenPlatform*>(&p);
    if (!desk) return nullptr;  // the offscreen driver only drives an offscreen desktop
    return std::make_unique<OffscreenDriver>(*desk);
}

}  // namespace vm
