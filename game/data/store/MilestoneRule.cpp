/*
 * Adds milestones for song progress to a bonus for completed endless passes, uncapped for a run
 * and capped for the store.
 */
#include "game/data/store/MilestoneRule.h"

#include <algorithm>

namespace trilane {

// Tests the highest fraction first, so 0.7 fails 1.0, passes 0.65 and earns 2.
int MilestoneRule::AtProgress(float progress) {
  // Comparisons with a NaN are false, so a broken progress earns nothing.
  if (progress >= kStarCrownPercentage[2]) return 3;
  if (progress >= kStarCrownPercentage[1]) return 2;
  if (progress >= kStarCrownPercentage[0]) return 1;
  return 0;
}

int MilestoneRule::RunPassBonus(int completedPasses) { return 3 * std::max(completedPasses, 0); }

int MilestoneRule::StoredPassBonus(bool endless, int completedPasses) {
  return endless ? 3 * std::clamp(completedPasses, 0, kStoredPasses) : 0;
}

int MilestoneRule::ForRun(float progress, int completedPasses) {
  return AtProgress(progress) + RunPassBonus(completedPasses);
}

// Full progress with 5 endless passes stores 3 + 6 = 9, where ForRun gives 18.
int MilestoneRule::ForStore(float progress, bool endless, int completedPasses) {
  return AtProgress(progress) + StoredPassBonus(endless, completedPasses);
}

}  // namespace trilane
