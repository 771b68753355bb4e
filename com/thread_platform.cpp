#include "com/thread_platform.h"

// The project's headers first: their constants share names with Windows macros.
#include "platform/driver.h"
#include "platform/platform.h"

#include "com/module.h"

namespace vm::com {

void ensureThreadPlatform() {
    if (hasPlatform()) return;
    // Kept for the life of the process: windows, timers and the keyboard hook of this thread point
    // into the backend, and its window class into this module. The module therefore stays loaded
    // from here on (DllCanUnloadNow answers S_FALSE).
    Platform* p = createBackend().release();
    setPlatform(p);
    lockModule();
}

}  // namespace vm::com
