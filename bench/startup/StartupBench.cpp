// Start-up as a player waits for it, measured on the real program: from process start to the
// first frame on which the home screen shows its song and Play can be pressed (a later launch:
// the first-run guide done, no advert fill), against process start to the first frame of the
// title card. Both moments are the frame on which the run's stop rule (--until) is met, as the
// program logs it on the machine's steady clock, read against the moment the benchmark started
// the process; what the process does after that (its exit) is not counted. Each run gets a fresh
// copy of a data folder that has played the guide song once. The headless cases run simulated
// time as fast as the machine goes; the window cases need a display (bench/run.sh gives them a
// virtual one where there is none) and have no sound card there. The song case reports
// (peak_MiB) the peak resident memory of a process that auto-plays the longest song to its
// results screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchProcess.h"
#include "bench/BenchRatios.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

using Run = bench::ProcessRun;

// Runs the trilane program of this build with `args`, its output thrown away.
Run Trilane(const std::vector<std::string>& args) {
  std::vector<std::string> all{std::string(TRILANE_BUILD_DIR) + "/trilane"};
  all.insert(all.end(), args.begin(), args.end());
  return bench::RunProcess(std::move(all));
}

// A data folder that has been through the guide song once: later launches go straight to the
// home screen. Made once per benchmark process.
const std::string& PlayedFolder() {
  static const std::string dir = [] {
    fs::path d = fs::temp_directory_path() / ("trilane-startup-bench-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    Run warm = Trilane({"--headless", "--autoplay", "--ads", "nofill", "--data-dir", d.string(), "--until", "result"});
    if (warm.exitCode != 0) std::fprintf(stderr, "startup_bench: the warm-up run failed (%d)\n", warm.exitCode);
    return d.string();
  }();
  return dir;
}

void Check(benchmark::State& state, const Run& run) {
  if (run.exitCode != 0) state.SkipWithError("the trilane run failed");
}

// A fresh copy of the played folder, removed when it goes.
class FreshFolder {
 public:
  FreshFolder() {
    static int count = 0;
    path_ = fs::temp_directory_path() / ("trilane-startup-run-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    fs::remove_all(path_);
    fs::copy(PlayedFolder(), path_, fs::copy_options::recursive);
    fs::remove(path_ / "trilane.log");
  }
  ~FreshFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The steady clock reading of the frame that met the stop rule, from the run's log; 0 if none.
double StopRuleMetAt(const FreshFolder& folder) {
  std::ifstream log(folder.Path() + "/trilane.log");
  const std::string mark = "(steady clock ";
  std::string line;
  while (std::getline(log, line))
    if (line.find("Stop rule met on frame") != std::string::npos) {
      const size_t at = line.find(mark);
      if (at != std::string::npos) return std::strtod(line.c_str() + at + mark.size(), nullptr);
    }
  return 0;
}

// One launch per iteration on a fresh folder, timed from the process's start to the frame that
// meets `until`.
void Launch(benchmark::State& state, bool window, const std::string& until) {
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run, as bench/run.sh does)");
    return;
  }
  PlayedFolder();
  for (auto _ : state) {
    FreshFolder folder;
    std::vector<std::string> args{"--ads", "nofill", "--data-dir", folder.Path(), "--until", until};
    if (!window) args.insert(args.begin(), "--headless");
    const Run run = Trilane(args);
    Check(state, run);
    const double metAt = StopRuleMetAt(folder);
    if (metAt <= run.startedAt) {
      state.SkipWithError("the run logged no stop rule met");
      return;
    }
    state.SetIterationTime(metAt - run.startedAt);
  }
}

constexpr const char* kTitleCard = "frames:1";
constexpr const char* kHomePlay = "visible:InternalStartPlayUIPanel/playButton";

void BM_HeadlessTitleCard(benchmark::State& state) { Launch(state, false, kTitleCard); }
void BM_HeadlessHomePlay(benchmark::State& state) { Launch(state, false, kHomePlay); }
void BM_WindowTitleCard(benchmark::State& state) { Launch(state, true, kTitleCard); }
void BM_WindowHomePlay(benchmark::State& state) { Launch(state, true, kHomePlay); }
BENCHMARK(BM_HeadlessTitleCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_HeadlessHomePlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WindowTitleCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WindowHomePlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The longest song, auto-played headless from the home screen to its results.
void BM_LongestSongPeakMemory(benchmark::State& state) {
  const std::string& dir = PlayedFolder();
  Run run;
  for (auto _ : state) {
    run = Trilane({"--headless", "--autoplay", "--ads", "nofill", "--song", "ThunderLoom", "--data-dir", dir,
                   "--until", "result"});
    Check(state, run);
  }
  state.counters["peak_MiB"] = static_cast<double>(run.peakKiB) / 1024;
}
BENCHMARK(BM_LongestSongPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  int status = bench::RunWithRatios(
      argc, argv, {{"BM_HeadlessHomePlay", "BM_HeadlessTitleCard"}, {"BM_WindowHomePlay", "BM_WindowTitleCard"}},
      {{"BM_WindowHomePlay", "BM_WindowTitleCard", 1.5, 0.5}, {"BM_HeadlessHomePlay", "BM_HeadlessTitleCard", 1.5, 0}});
  std::error_code ec;
  fs::remove_all(PlayedFolder(), ec);
  return status;
}
