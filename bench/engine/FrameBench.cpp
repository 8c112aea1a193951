// The cost of the engine's frame: an empty headless frame and a frame that draws the title card
// off screen, each against a bare SDL software clear-and-present loop of the same size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "game/startup/TitleCard.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"

namespace {

constexpr int kW = 540, kH = 960;

// The software renderer draws straight into the surface's memory, so this baseline needs no window
// or display. The surface has to outlive the renderer that targets it, hence the order of the two
// clean-up calls.
void BM_BareSdlLoop(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 5, 6, 13, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    // Marks the pixel pointer as used, so the compiler can't treat the loop's result as dead.
    benchmark::DoNotOptimize(surface->pixels);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareSdlLoop);

void BM_EmptyHeadlessFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineConfig{kW, kH, 1, std::nullopt}};
  // The null builder leaves the scene without objects of its own, so the loop times the engine's
  // fixed cost per frame.
  engine.scenes().Register("Empty", 0, nullptr);
  engine.scenes().LoadScene(0);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyHeadlessFrame);

void BM_TitleCardFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineConfig{kW, kH, 1, std::nullopt}};
  engine::HeadlessBackend backend(kW, kH, 60);
  backend.Open(engine);
  engine.scenes().Register("Title", 0, [](engine::Scene& scene) {
    scene.CreateObject("TitleCard")->AddComponent<trilane::TitleCard>()->version = "0.1.0";
  });
  engine.scenes().LoadScene(0);
  engine::DrawList list;
  for (auto _ : state) {
    // The frame is taken in separate steps instead of through RunFrame, because the list has to be
    // rendered and presented between BeginFrame and EndFrame.
    engine.BeginFrame(1.0 / 60);
    engine.Render(list);
    backend.Present(list);
    engine.EndFrame();
  }
  backend.Close();
}
BENCHMARK(BM_TitleCardFrame);

}  // namespace

int main(int argc, char** argv) {
  // Each pair is a case and its baseline, spelled exactly as registered above.
  return bench::RunWithRatios(argc, argv,
                              {{"BM_EmptyHeadlessFrame", "BM_BareSdlLoop"}, {"BM_TitleCardFrame", "BM_BareSdlLoop"}});
}
