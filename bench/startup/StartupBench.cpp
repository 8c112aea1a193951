// Start-up as a player waits for it, measured on the real program run headless: from process
// start to the first frame on which the home screen shows its song and Play can be pressed (a
// later launch: the first-run guide done, no app-open advert), against the first frame of the
// bare title card. Each case is one whole process, so both include the same start and exit
// costs. The home case includes, in simulated time, the start-up screen's wait of up to 5 s for an
// app-open advert that never comes (no fill). The song case reports (peak_MiB) the peak resident memory of a process that auto-plays the longest
// song to its results screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  int exitCode = -1;
  long peakKiB = 0;
};

// Runs the trilane program of this build with `args`, its output thrown away.
Run Trilane(const std::vector<std::string>& args) {
  std::vector<std::string> all{std::string(TRILANE_BUILD_DIR) + "/trilane"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakKiB = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&io);
  return run;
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

void BM_ProcessToTitleCard(benchmark::State& state) {
  const std::string& dir = PlayedFolder();
  Run run;
  for (auto _ : state) {
    run = Trilane({"--headless", "--ads", "nofill", "--data-dir", dir, "--until", "frames:1"});
    Check(state, run);
  }
  state.counters["peak_MiB"] = static_cast<double>(run.peakKiB) / 1024;
}
BENCHMARK(BM_ProcessToTitleCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessToHomeScreen(benchmark::State& state) {
  const std::string& dir = PlayedFolder();
  Run run;
  for (auto _ : state) {
    run = Trilane({"--headless", "--ads", "nofill", "--data-dir", dir, "--until",
                   "visible:InternalStartPlayUIPanel/playButton"});
    Check(state, run);
  }
  state.counters["peak_MiB"] = static_cast<double>(run.peakKiB) / 1024;
}
BENCHMARK(BM_ProcessToHomeScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  int status = bench::RunWithRatios(argc, argv,
                                    {{"BM_ProcessToHomeScreen", "BM_ProcessToTitleCard"}});
  std::error_code ec;
  fs::remove_all(PlayedFolder(), ec);
  return status;
}
