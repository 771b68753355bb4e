// Where the time of showing a level goes: the steps of fShowSubMenu run one by one, in its order
// and with the same calls, each timed on its own. The sum of the steps is printed next to the
// measured fShowSubMenu so a step list that drifted from the routine shows.
#pragma once

#include <string>
#include <vector>

#include "presentation/level.h"

namespace vm::bench {

struct StepTimes {
    std::vector<std::string> names;
    std::vector<double> us;
    bool painted = false;
};
// proposed: the same level with the changes the profile suggests, made from outside the routine:
// the item font set in one call, the arrow width measured once per thread, and the window sized
// and placed with one Move instead of four separate setters.
StepTimes profileLevel(const std::vector<PaintItem>& items, int x, int y, bool proposed = false);

}  // namespace vm::bench
