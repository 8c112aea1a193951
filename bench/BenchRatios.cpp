/*
 * Runs the registered benchmarks through a console reporter that also stores times by case name,
 * then looks those names up to print the ratios and after them the goals. A ratio with an
 * unmeasured side is left out, while such a goal still gets a line. The return value is 0 whether
 * or not the goals are met.
 */
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

// Prints as the console reporter does, and keeps each case's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // A later run under the same name overwrites the earlier one. With repetitions the aggregates
  // are reported after the single runs, so the median is what stays.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
        // The adjusted time is in the case's own unit: 250 ms is stored as 250 in times and as 250
        // / 1000 = 0.25 here.
        seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        // A case with arguments is also found by its full name ("BM_CommitWrites/1").
        if (!r.run_name.args.empty())
          times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
      }
  }
  std::map<std::string, double> times;
  std::map<std::string, double> seconds;  // the same, in seconds
};

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) { return RunWithRatios(argc, argv, ratios, {}); }

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios, const std::vector<Goal>& goals) {
  // Must come before the run, since it takes the benchmark flags out of argv; a filter among them
  // can leave a case or its baseline unmeasured.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, base] : ratios) {
    auto a = reporter.times.find(name), b = reporter.times.find(base);
    // The check on the baseline also keeps the division below from dividing by zero.
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
    std::printf("ratio %s / %s = %.4g\n", name.c_str(), base.c_str(), a->second / b->second);
  }
  for (const Goal& goal : goals) {
    auto a = reporter.times.find(goal.name), b = reporter.times.find(goal.baseline);
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
      std::printf("goal %s / %s: not measured\n", goal.name.c_str(), goal.baseline.c_str());
      continue;
    }
    // A case at 300 against a baseline at 200 gives 1.5, which meets a maxRatio of 1.5; the limit
    // in seconds is strict, so a time equal to it is not met.
    const double ratio = a->second / b->second;
    std::printf("goal %s / %s = %.3g (<= %g: %s)", goal.name.c_str(), goal.baseline.c_str(), ratio, goal.maxRatio,
                ratio <= goal.maxRatio ? "met" : "NOT met");
    if (goal.maxSeconds > 0) {
      const double seconds = reporter.seconds[goal.name];
      std::printf("; %.3f s (< %g s: %s)", seconds, goal.maxSeconds, seconds < goal.maxSeconds ? "met" : "NOT met");
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
