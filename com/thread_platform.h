// The platform backend of the calling thread. The server is apartment threaded: each thread that
// creates controls gets its own win32 backend on first use, as module-wide state is per UI thread.
#pragma once

namespace vm::com {

// Installs the win32 backend on this thread unless one is installed already.
void ensureThreadPlatform();

}  // namespace vm::com
