// Peak resident memory of whole headless processes that auto-play songs, each in a fresh data
// folder: the longest song to its results, and sixteen songs in a row in one process, against a
// process that only draws its first frame (the floor). Besides the timing table it prints the
// peaks and their ratios from this one run:
//   peak BM_LongestSong = 26.1 MiB (27.4 MB)
//   ratio peak BM_SixteenSongs / BM_LongestSong = 1.03
// TRILANE_BENCH_PROGRAM=/path/to/trilane measures another build of the program (its content
// folder beside it) for a before-and-after from the same bench.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchProcess.h"
#include "bench/BenchRatios.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string Program() {
  const char* other = std::getenv("TRILANE_BENCH_PROGRAM");
  return other && *other ? std::string(other) : std::string(TRILANE_BUILD_DIR) + "/trilane";
}

using Run = bench::ProcessRun;

// One process of the program with `args` in a fresh data folder, its output thrown away.
Run Trilane(std::vector<std::string> args) {
  static int folders = 0;
  const fs::path data = fs::temp_directory_path() /
                        ("trilane-memory-bench-" + std::to_string(getpid()) + "-" + std::to_string(++folders));
  fs::remove_all(data);
  fs::create_directories(data);
  const std::string program = Program();
  std::vector<std::string> all{program, "--headless", "--ads", "nofill", "--data-dir", data.string(), "--content",
                               (fs::path(program).parent_path() / "content").string()};
  all.insert(all.end(), args.begin(), args.end());
  const Run run = bench::RunProcess(std::move(all));
  std::error_code ec;
  fs::remove_all(data, ec);
  return run;
}

// The highest peak of each case over its iterations, in KiB.
std::map<std::string, long>& Peaks() {
  static std::map<std::string, long> peaks;
  return peaks;
}

void Measure(benchmark::State& state, const std::string& name, const std::vector<std::string>& args) {
  long peak = 0;
  for (auto _ : state) {
    const Run run = Trilane(args);
    if (run.exitCode != 0) {
      state.SkipWithError("the trilane run failed");
      return;
    }
    peak = std::max(peak, run.peakKiB);
  }
  Peaks()[name] = std::max(Peaks()[name], peak);
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

void BM_FirstFrame(benchmark::State& state) { Measure(state, "BM_FirstFrame", {"--until", "frames:1"}); }
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_LongestSong(benchmark::State& state) {
  Measure(state, "BM_LongestSong", {"--autoplay", "--song", "ThunderLoom", "--until", "result"});
}
BENCHMARK(BM_LongestSong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SixteenSongs(benchmark::State& state) {
  Measure(state, "BM_SixteenSongs", {"--autoplay", "--until", "results:16"});
}
BENCHMARK(BM_SixteenSongs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PrintPeaks() {
  const std::map<std::string, long>& peaks = Peaks();
  for (const auto& [name, kib] : peaks) {
    std::printf("peak %s = %.1f MiB (%.1f MB)\n", name.c_str(), kib / 1024.0, kib * 1024.0 / 1e6);
  }
  auto ratio = [&](const char* a, const char* b) {
    if (!peaks.count(a) || !peaks.count(b) || peaks.at(b) <= 0) return;
    std::printf("ratio peak %s / %s = %.2f\n", a, b, static_cast<double>(peaks.at(a)) / peaks.at(b));
  };
  ratio("BM_SixteenSongs", "BM_LongestSong");
  ratio("BM_LongestSong", "BM_FirstFrame");
}

}  // namespace

int main(int argc, char** argv) {
  // The times are whole processes and compare nothing; the peaks below are the figures.
  const int status = bench::RunWithRatios(argc, argv, {});
  PrintPeaks();
  return status;
}
