// The window's cost of a play frame: the level scene with about 200 notes in flight drawn and
// presented in the desktop window, against an empty window frame, both unpaced (no vsync and no
// frame-rate wait, so the time is the drawing's own). Needs a display; under `xvfb-run` it
// measures the renderer SDL picks there. Skipped without one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchRatios.h"
#include "bench/play/PlayBenchRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/sdl/SdlBackend.h"
#include "platform/engine/render/DrawList.h"

namespace {

void BM_EmptyWindowFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineConfig{540, 960, 1, std::nullopt}};
  engine::SdlBackend backend(540, 960);
  if (!backend.Open(engine)) {
    state.SkipWithError("no display");
    return;
  }
  engine.scenes().Register("Empty", 0, nullptr);
  engine.scenes().LoadScene(0);
  engine::DrawList list;
  for (auto _ : state) {
    backend.PollEvents(engine);
    engine.BeginFrame(1.0 / 60);
    engine.Render(list);
    backend.Present(list);
    engine.EndFrame();
  }
  backend.Close();
}
BENCHMARK(BM_EmptyWindowFrame)->UseRealTime();

void BM_PlayFrame200NotesWindow(benchmark::State& state) {
  bench::PlayBenchRig rig(200, std::make_unique<engine::SdlBackend>(540, 960), true);
  if (!rig.ok()) {
    state.SkipWithError(rig.error().c_str());
    return;
  }
  for (auto _ : state) rig.DrawnFrame();
  state.counters["liveNotes"] = rig.liveNotes();
  state.counters["commands"] = static_cast<double>(rig.lastDrawn().commands.size());
  state.counters["vertices"] = static_cast<double>(rig.lastDrawn().vertices.size());
  state.counters["indices"] = static_cast<double>(rig.lastDrawn().indices.size());
}
// Bounded so that the song (150 s) outlasts the measurement.
BENCHMARK(BM_PlayFrame200NotesWindow)->Iterations(1500)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Unpaced: the window backend asks for vsync, which this hint overrides.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  return bench::RunWithRatios(argc, argv, {{"BM_PlayFrame200NotesWindow", "BM_EmptyWindowFrame"}});
}
