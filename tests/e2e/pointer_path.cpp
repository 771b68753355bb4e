#include "tests/e2e/pointer_path.h"

#include <windows.h>

namespace vm::e2e {

namespace {

// As the input driver maps them: pixel = floor(v * extent / 65536), so v is rounded up.
LONG absolute(int px, int extent) {
    if (extent <= 0) return 0;
    return static_cast<LONG>((static_cast<long long>(px) * 65536 + extent - 1) / extent);
}

}  // namespace

void sendPointerMove(Point at) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = absolute(at.x - GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy = absolute(at.y - GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &in, sizeof in);
}

}  // namespace vm::e2e
