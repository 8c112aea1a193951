// A wave of 50 notes (a root and two parts, two behaviours) taken from a pool and put back, against
// building the same 50 and destroying them, each as one frame of the engine.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/pool/ObjectPool.h"
#include "platform/pool/PoolListener.h"

namespace {

constexpr int kNotes = 50;

// Its spawn hook only bumps a counter, so the behaviour adds next to nothing to the cost of a
// wave.
struct NoteBody : engine::Behaviour, pool::PoolListener {
  int spawns = 0;
  void OnSpawned() override { ++spawns; }
};

// Called directly by the building case and handed to the pool as its factory, so both cases work
// on identical trees.
engine::GameObject* BuildNote(engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create("NoteTap", parent);
  root->AddComponent<NoteBody>();
  engine::GameObject::Create("goNormal", root)->AddComponent<NoteBody>();
  engine::GameObject::Create("goClickEnd", root)->SetActive(false);
  return root;
}

struct Lanes {
  Lanes() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    parent = engine::GameObject::Create("actNotesParent", nullptr);
  }
  engine::Engine engine{engine::EngineConfig{540, 960, 1, std::nullopt}};
  engine::GameObject* parent = nullptr;
};

void BM_BuildAndDestroyWave(benchmark::State& state) {
  Lanes lanes;
  std::vector<engine::GameObject*> wave;
  for (auto _ : state) {
    for (int i = 0; i < kNotes; ++i) wave.push_back(BuildNote(lanes.parent));
    for (engine::GameObject* n : wave) engine::GameObject::Destroy(n);
    // Drops the destroyed pointers so the next wave does not destroy them again; the vector keeps
    // its capacity, so later waves fill it without allocating.
    wave.clear();
    lanes.engine.RunFrame(1.0 / 60);
  }
}
BENCHMARK(BM_BuildAndDestroyWave);

void BM_PooledWave(benchmark::State& state) {
  // Declared before the pool: locals are destroyed in reverse order, so the pool goes while the
  // engine still exists.
  Lanes lanes;
  pool::ObjectPool notes("NoteTap", BuildNote, nullptr);
  // Done ahead of the timed loop. Each wave returns its 50 notes before the next one spawns, so
  // demand never exceeds this stock.
  notes.Prewarm(kNotes);
  std::vector<engine::GameObject*> wave;
  for (auto _ : state) {
    for (int i = 0; i < kNotes; ++i) wave.push_back(notes.Spawn(lanes.parent));
    for (engine::GameObject* n : wave) notes.Despawn(n);
    wave.clear();
    lanes.engine.RunFrame(1.0 / 60);
  }
}
BENCHMARK(BM_PooledWave);

}  // namespace

int main(int argc, char** argv) {
  // The pair refers to the benchmarks by their registered function names, so renaming one means
  // changing it here too.
  return bench::RunWithRatios(argc, argv, {{"BM_PooledWave", "BM_BuildAndDestroyWave"}});
}
