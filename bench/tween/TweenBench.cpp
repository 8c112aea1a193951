// A frame with 200 endless position tweens running (a busy screen of flying coins and UI), and a
// frame that makes, runs to its end and frees a short tween per object, against an empty engine
// frame with the tween manager hooked in.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr int kObjects = 200;

struct World {
  World() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    for (int i = 0; i < kObjects; ++i) objects.push_back(engine::GameObject::Create("Coin", nullptr));
  }
  engine::Engine engine{engine::EngineConfig{540, 960, 1, std::nullopt}};
  tween::TweenManager tweens;
  std::vector<engine::GameObject*> objects;
};

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith200Tweens(benchmark::State& state) {
  World w;
  for (engine::GameObject* o : w.objects)
    w.tweens.Move(o->transform, {1, 2, 3}, 0.5).SetEase(tween::Ease::OutBack).SetLoops(-1, tween::LoopType::Yoyo);
  for (auto _ : state) w.engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_FrameWith200Tweens);

void BM_FrameMaking200ShortTweens(benchmark::State& state) {
  World w;
  int done = 0;
  for (auto _ : state) {
    for (engine::GameObject* o : w.objects)
      w.tweens.LocalMove(o->transform, {0, 1, 0}, 0.01).OnComplete([&done] { ++done; });
    w.engine.RunFrame(1.0 / 60);  // each lives one frame: made, advanced to its end, freed
  }
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_FrameMaking200ShortTweens);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_FrameWith200Tweens", "BM_EmptyFrame"}, {"BM_FrameMaking200ShortTweens", "BM_EmptyFrame"}});
}
