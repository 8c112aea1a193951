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

}  // namespace bench
