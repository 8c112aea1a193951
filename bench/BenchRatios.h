#pragma once
// Runs the registered benchmarks, then prints each named case as a ratio to its baseline from
// the same run:   ratio BM_TitleCardFrame / BM_BareSdlLoop = 3.21
#include <string>
#include <utility>
#include <vector>

namespace bench {

// (case, baseline), benchmark names; a case with arguments by its full name ("BM_Name/20") or by
// its function name alone (its last run).
using Ratio = std::pair<std::string, std::string>;

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

// A goal on a case against its baseline: the ratio at most `maxRatio` and, when `maxSeconds` is
// above 0, the case's own time per iteration under it. Printed after the ratios, one line each:
//   goal BM_WindowHomePlay / BM_WindowTitleCard = 1.32 (<= 1.5: met); 0.412 s (< 0.5 s: met)
// bench/run.sh gathers these lines at the end of its run.
struct Goal {
  std::string name;
  std::string baseline;
  double maxRatio = 0;
  double maxSeconds = 0;
};

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios, const std::vector<Goal>& goals);

}  // namespace bench
