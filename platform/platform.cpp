/*
 * Keeps a non-owning backend pointer per thread, so each thread must call setPlatform before
 * platform(), which otherwise throws std::logic_error.
 */
#include "platform/platform.h"

#include <stdexcept>

namespace vm {

namespace {
thread_local Platform* g_current = nullptr;
}

Platform& platform() {
    if (!g_current) throw std::logic_error("no platform installed on this thread");
    return *g_current;
}

void setPlatform(Platform* p) { g_current = p; }

bool hasPlatform() { return g_current != nullptr; }

}  // namespace vm
