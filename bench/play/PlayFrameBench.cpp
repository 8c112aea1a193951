// The level runner's share of a frame: one frame of the level scene with about 200 (and 800)
// notes in flight (spawning, motion, the bottom-edge tests, the judgment line, the music player),
// against an empty headless frame, alone (the game logic) and drawn off screen. At 120 frames per
// second a frame has 8.33 ms; the logic case's time divided by that is its share of the budget,
// and the 800-note case against the 200-note one says whether the logic grows with the notes
// alone (4) or faster.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchRatios.h"
#include "bench/play/PlayBenchRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/core/World.h"

namespace {

void BM_EmptyHeadlessFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineConfig{540, 960, 1, std::nullopt}};
  engine.scenes().Register("Empty", 0, nullptr);
  engine.scenes().LoadScene(0);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyHeadlessFrame);

// Frames of the level scene with `notes` in flight; when `draw`, each frame is also drawn off
// screen by the headless backend, as a screenshot frame is.
void PlayFrames(benchmark::State& state, int notes, bool draw) {
  bench::PlayBenchRig rig(notes, std::make_unique<engine::HeadlessBackend>(540, 960, 60), draw);
  if (!rig.ok()) {
    state.SkipWithError(rig.error().c_str());
    return;
  }
  for (auto _ : state) {
    if (draw)
      rig.DrawnFrame();
    else
      rig.LogicFrame();
  }
  state.counters["liveNotes"] = rig.liveNotes();
  state.counters["behaviours"] = static_cast<double>(engine::Engine::Instance()->world().liveBehaviourCount());
  // The frame's share of a 120 Hz frame (8.33 ms), in percent.
  state.counters["pctOf120Hz"] = benchmark::Counter(static_cast<double>(state.iterations()) / (100.0 * 120.0),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_PlayFrame200Notes(benchmark::State& state) { PlayFrames(state, 200, false); }
void BM_PlayFrame800Notes(benchmark::State& state) { PlayFrames(state, 800, false); }
void BM_PlayFrame200NotesDrawn(benchmark::State& state) { PlayFrames(state, 200, true); }
// Bounded so that the song (150 s) outlasts the measurement.
BENCHMARK(BM_PlayFrame200Notes)->Iterations(6000);
BENCHMARK(BM_PlayFrame800Notes)->Iterations(6000);
BENCHMARK(BM_PlayFrame200NotesDrawn)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_PlayFrame200Notes", "BM_EmptyHeadlessFrame"},
                               {"BM_PlayFrame800Notes", "BM_PlayFrame200Notes"},
                               {"BM_PlayFrame200NotesDrawn", "BM_EmptyHeadlessFrame"},
                               {"BM_PlayFrame200NotesDrawn", "BM_PlayFrame200Notes"}});
}
