// The win32 backend's construction and the factory functions of Windows builds.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

Win32Platform::Win32Platform() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    windowClassName();
}

Win32Platform::~Win32Platform() = default;

}  // namespace vm::win32

namespace vm {

std::unique_ptr<Platform> createBackend() { return std::make_unique<win32::Win32Platform>(); }

std::unique_ptr<InputDriver> createInputDriver(Platform& p) { return std::make_unique<win32::Win32Driver>(p); }

}  // namespace vm
