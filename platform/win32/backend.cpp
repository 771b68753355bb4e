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

// Destructors of thread_local objects are queued with the C runtime's own thread-exit list, which
// the loader runs at thread end before the thread library frees the thread's emulated TLS blocks.
// The C++ library's version of this entry point queues them as a thread-library key instead, and
// that key is created after the TLS key, so its destructors ran on storage already freed: every
// thread that had used the backend faulted in the heap as it ended. Defined here, the backend's
// object file, so that every Windows binary that creates a backend links this one.
extern "C" int __mingw_cxa_thread_atexit(void (*dtor)(void*), void* obj, void* dso);
extern "C" int __cxa_thread_atexit(void (*dtor)(void*), void* obj, void* dso) {
    return __mingw_cxa_thread_atexit(dtor, obj, dso);
}

namespace vm {

std::unique_ptr<Platform> createBackend() { return std::make_unique<win32::Win32Platform>(); }

std::unique_ptr<InputDriver> createInputDriver(Platform& p) { return std::make_unique<win32::Win32Driver>(p); }

}  // namespace vm
