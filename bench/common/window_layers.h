// From the bare window to the shown level, one layer at a time: each case makes a window of the
// level's size and place, shows it topmost without activation and pumps until its first paint, as
// the floor does, so the difference between two neighbours is what that layer adds.
#pragma once

#include <vector>

#include "platform/types.h"
#include "presentation/level.h"

namespace vm::bench {

enum class WindowLayer {
    Form,      // a form: its window, back buffer and font; the paint copies the buffer
    MenuForm,  // the menu window (frmMenu) without the interaction layer
    Level,     // the interaction layer's level after InitMenu (token, hook, routed messages), unpainted
};
const char* layerName(WindowLayer layer);
// Microseconds from creating the window until its first paint; negative when it never painted.
double timeWindowLayer(WindowLayer layer, const Rect& r, const std::vector<PaintItem>& items);

}  // namespace vm::bench
