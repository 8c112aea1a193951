/*
 * The early returns reject a bad index, streak or value, which also keeps zero out of the modulo.
 */
#include "game/themes/StreakMilestones.h"

namespace trilane {

bool StreakMilestoneFires(const std::vector<int>& values, std::size_t index, int streak) {
  if (index >= values.size() || streak <= 0) return false;
  const int v = values[index];
  if (v <= 0) return false;
  if (index + 1 < values.size()) return streak == v;
  return streak % v == 0;
}

}  // namespace trilane
