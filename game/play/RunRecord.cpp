/*
 * Counts each judgment into its tally and tracks the Perfect combo; a grade that is no judgment
 * returns before the combo line, so it breaks nothing.
 */
#include "game/play/RunRecord.h"

#include <algorithm>

namespace trilane {

bool RunRecord::Judge(ComboType grade) {
  switch (grade) {
    case ComboType::Prefect: ++perfect; break;
    case ComboType::Great: ++great; break;
    case ComboType::Miss: ++miss; break;
    default: return false;
  }
  combo = grade == ComboType::Prefect ? combo + 1 : 0;
  maxCombo = std::max(maxCombo, combo);
  return true;
}

void RunRecord::StartTallies() {
  perfect = great = miss = maxCombo = 0;
  hitOffsetsMs.clear();
}

}  // namespace trilane
