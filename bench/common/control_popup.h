// PopUpMenu on a real control: a Velmora30 on a simple container site holding one menu of the
// given items, shown and timed until the level's first paint enters it in the open-menu list.
#pragma once

#include <memory>
#include <vector>

#include "presentation/level.h"

namespace vm {
class Velmora30;
class SimpleContainerSite;
}  // namespace vm

namespace vm::bench {

class ControlPopup {
public:
    ControlPopup(Handle containerWindow, const std::vector<PaintItem>& items);
    ~ControlPopup();
    // x, y: screen pixels. Microseconds from the call until the level's first paint; -1 when it
    // never painted. The level stays open until close().
    double show(int x, int y, int boundMs = 5000);
    Rect openRect();  // the open level's window rectangle
    void close();
    Velmora30& control() { return *control_; }

private:
    std::shared_ptr<SimpleContainerSite> site_;
    std::unique_ptr<Velmora30> control_;
};

}  // namespace vm::bench
