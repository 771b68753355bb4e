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
// former: the same level built with the steps the routine used to take: six font setters, the
// arrow measured by switching to Marlett and back, and four size and position setters.
StepTimes profileLevel(const std::vector<PaintItem>& items, int x, int y, bool former = false);

}  // namespace vm::bench
