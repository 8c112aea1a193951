#pragma once
// How many milestones (stars, then crowns and trophies in endless play) a run earns: the one rule
// that the HUD, the results, death and revive panels, the level runner and the save store share.
//
// Progress is the played fraction of the song (0..1). It earns 1, 2 or 3 milestones at or above
// the first three star-crown fractions; each completed endless pass adds 3 more. Two scales use
// the passes differently:
//   - a run's count (reports, the death and challenge panels) adds 3 per completed pass;
//   - the count stored for a song (its best star-crowns, 0 to 9) adds 3 per pass in endless play
//     only, counting at most kStoredPasses passes.
#include <array>
#include <cstdint>

namespace trilane {

class MilestoneRule {
 public:
  // Song-progress fractions of the 1st, 2nd and 3rd milestone (elements 3..5 are unused).
  static constexpr std::array<float, 6> kStarCrownPercentage{0.3f, 0.65f, 1.0f, 1.333f, 1.666f, 2.0f};
  static constexpr int kStoredPasses = 2;
  static constexpr int kMaxStored = 3 + 3 * kStoredPasses;

  // 0..3 by progress alone; a progress that is not a number earns none.
  static int AtProgress(float progress);
  // What the completed endless passes add on each scale.
  static int RunPassBonus(int completedPasses);
  static int StoredPassBonus(bool endless, int completedPasses);
  // A run's count: AtProgress plus 3 per completed endless pass (a negative count adds nothing).
  static int ForRun(float progress, int completedPasses);
  // The count a result stores for its song (0..kMaxStored).
  static int ForStore(float progress, bool endless, int completedPasses);
};

}  // namespace trilane
