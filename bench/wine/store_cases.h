// Costs against the size of what is stored: showing levels of 10 to 10,000 items, and the
// collection calls a host makes to build, search and empty a long menu.
#pragma once

namespace vm::bench {

// Each returns the number of cases that failed (a level that never painted, a collection that
// did not end up as the calls made it).
int scaleSection(int rounds);
int collectionsSection(int rounds);

}  // namespace vm::bench
