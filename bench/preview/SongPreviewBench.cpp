// A two-minute song's preview tapped in the song list: the frames from the tap until it sounds,
// the longest of them against a normal frame with a preview playing, each frame's own work timed
// with the frames paced at 60 per second as a player's are (the catalogue's workers get the time
// between frames that a real game gives them).
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "bench/BenchRatios.h"
#include "game/ui/common/SongPreview.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kSeconds = 120;
constexpr double kFrame = 1.0 / 60;

bool WriteSong(const std::string& path, double rootHz) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> block(2 * 32768);
  std::uint32_t x = 1;
  for (sf_count_t done = 0; done < static_cast<sf_count_t>(kRate) * kSeconds;) {
    const sf_count_t n = std::min<sf_count_t>(static_cast<sf_count_t>(kRate) * kSeconds - done, 32768);
    for (sf_count_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(done + i) / kRate;
      x = x * 1664525u + 1013904223u;
      const double noise = ((x >> 8) / 16777216.0 - 0.5) * std::exp(-20.0 * std::fmod(t, 0.25));
      const double tone = 0.2 * std::sin(2 * M_PI * rootHz * t) + 0.1 * std::sin(2 * M_PI * rootHz * 1.5 * t);
      block[static_cast<size_t>(2 * i)] = static_cast<float>(tone + 0.3 * noise);
      block[static_cast<size_t>(2 * i + 1)] = static_cast<float>(tone - 0.3 * noise);
    }
    sf_writef_float(file, block.data(), n);  // chunks: big writes crash the encoder
    done += n;
  }
  return sf_close(file) == 0;
}

struct Rig {
  std::unique_ptr<trilane::GameHost> host;
  std::unique_ptr<trilane::SongPreview> preview;
  Clock::time_point next = Clock::now();

  explicit Rig(const fs::path& content) {
    host = std::make_unique<trilane::GameHost>(engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    host->OpenHeadlessAudio(48000);
    host->OpenCatalog(catalog::CatalogSettings{content, {}, 2, 1u << 20}).InitializeAsync(nullptr);
    host->engine().RunFrame(kFrame);
    preview = std::make_unique<trilane::SongPreview>();
  }
  ~Rig() { preview.reset(); }
  // One paced frame; the seconds of its own work.
  double Frame() {
    std::this_thread::sleep_until(next);
    const Clock::time_point start = Clock::now();
    host->engine().RunFrame(kFrame);
    const Clock::time_point end = Clock::now();
    next = start + std::chrono::microseconds(16667);
    return std::chrono::duration<double>(end - start).count();
  }
  bool LoadWhilePlaying(const char* song) {
    preview->Play(song, nullptr);
    for (int i = 0; i < 300 && preview->IsLoading(); ++i) Frame();
    return preview->clip() && preview->clip()->name() == song;
  }
};

fs::path g_content;

void NormalFrame(benchmark::State& state) {
  Rig rig(g_content);
  if (!rig.LoadWhilePlaying("SongA")) {
    state.SkipWithError("the preview did not load");
    return;
  }
  for (auto _ : state) state.SetIterationTime(rig.Frame());
}

// Each iteration: tap the other song, run frames until it plays; the iteration's time is the
// longest frame among them, the tap's own frame included.
void LongestFrameWhileLoading(benchmark::State& state) {
  Rig rig(g_content);
  if (!rig.LoadWhilePlaying("SongA")) {
    state.SkipWithError("the preview did not load");
    return;
  }
  bool a = false;
  int frames = 0;
  for (auto _ : state) {
    const char* song = a ? "SongA" : "SongB";
    a = !a;
    rig.preview->Play(song, nullptr);
    double longest = rig.Frame();
    int n = 1;
    for (; n < 300 && rig.preview->IsLoading(); ++n) longest = std::max(longest, rig.Frame());
    frames += n;
    if (!rig.preview->clip() || rig.preview->clip()->name() != song) {
      state.SkipWithError("the preview did not load");
      return;
    }
    state.SetIterationTime(longest);
  }
  state.counters["frames_to_sound"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  const fs::path folder = fs::temp_directory_path() / ("trilane-preview-bench-" + std::to_string(::getpid()));
  g_content = folder / "content";
  const fs::path clips = g_content / "Assets/_Resources/MusicClip";
  fs::create_directories(clips);
  if (!WriteSong((clips / "SongA.mp3").string(), 110) || !WriteSong((clips / "SongB.mp3").string(), 147)) {
    std::fprintf(stderr, "could not write the benchmark songs to %s\n", folder.c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("BM_PreviewPlayingFrame", NormalFrame)
      ->UseManualTime()->Iterations(240)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PreviewLoadLongestFrame_2Min", LongestFrameWhileLoading)
      ->UseManualTime()->Iterations(12)->Unit(benchmark::kMicrosecond);
  const int status = bench::RunWithRatios(
      argc, argv, {{"BM_PreviewLoadLongestFrame_2Min", "BM_PreviewPlayingFrame"}},
      // A tap may cost a few normal frames' work, never a visible hitch: well under a frame's budget.
      {{"BM_PreviewLoadLongestFrame_2Min", "BM_PreviewPlayingFrame", 20, 0.004}});
  std::error_code ec;
  fs::remove_all(folder, ec);
  return status;
}
