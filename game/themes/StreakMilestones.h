#pragma once
// The streak milestone rule shared by the streak animation and the streak counter: a list of
// streak values where every value but the last fires when the streak equals it, and the last one
// fires at every multiple of itself. [10, 25, 50] fires at 10, 25, 50, 100, 150, ... and not at
// 75. A value of 0 or less never fires.
#include <cstddef>
#include <vector>

namespace trilane {

// Whether entry `index` of `values` fires at `streak`.
bool StreakMilestoneFires(const std::vector<int>& values, std::size_t index, int streak);

}  // namespace trilane
