// A 1000-row list on a 1080 × 1920 canvas: one frame (update and drawing list) while it glides
// through its rows, against a frame of the same list at rest. Then the memory it holds: a list of
// 1000 rows against one of 10 rows and against 1000 rows each built as a view of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/HeapCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/scroller/ListScroller.h"

// Bytes the program holds from operator new, counted by its own allocation functions (the
// C library's counters miss blocks parked in its per-thread caches).
namespace {

using engine::GameObject;

// A song row: background, cover, title, artist and a button.
GameObject* BuildRow(GameObject* parent) {
  GameObject* row = GameObject::Create("row", parent);
  engine::RectTransform::Require(row);
  row->AddComponent<engine::Image>();
  row->AddComponent<engine::Button>();
  GameObject* cover = GameObject::Create("cover", row);
  auto* c = engine::RectTransform::Require(cover);
  c->SetAnchors({0, 0.5f}, {0, 0.5f});
  c->SetSizeDelta({160, 160});
  c->SetAnchoredPosition({100, 0});
  cover->AddComponent<engine::Image>();
  for (const char* name : {"title", "artist"}) {
    GameObject* t = GameObject::Create(name, row);
    auto* r = engine::RectTransform::Require(t);
    r->SetAnchors({0, 0.5f}, {1, 0.5f});
    r->SetSizeDelta({-220, 60});
    t->AddComponent<engine::Text>();
  }
  return row;
}

struct Songs : scroller::ListDataSource {
  int count = 1000;
  int CellCount() override { return count; }
  float CellSize(int) override { return 220; }
  int CellType(int) override { return 0; }
  GameObject* MakeCell(int, GameObject* parent) override { return BuildRow(parent); }
  void BindCell(int index, GameObject* view) override {
    view->FindChild("title")->GetComponent<engine::Text>()->text = "Song " + std::to_string(index);
  }
  void UnbindCell(int, GameObject*) override {}
};

struct Screen {
  Screen() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    canvas = GameObject::Create("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    engine.RunFrame(1.0 / 60);
  }
  explicit Screen(int rows) : Screen() { MakeList(rows); }
  void MakeList(int rows) {
    GameObject* view = GameObject::Create("songList", canvas);
    engine::RectTransform::Require(view)->StretchToParent();
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::RectMask2D>();
    list = view->AddComponent<scroller::ListScroller>();
    songs.count = rows;
    list->SetDataSource(&songs);
    list->ReloadData({0, 1});
    engine.RunFrame(1.0 / 60);
  }
  void Frame() {
    engine.BeginFrame(1.0 / 60);
    engine.Render(drawn);
    engine.EndFrame();
  }
  engine::Engine engine{engine::EngineConfig{1080, 1920, 1, std::nullopt}};
  GameObject* canvas = nullptr;
  Songs songs;
  scroller::ListScroller* list = nullptr;
  engine::DrawList drawn;
};

void BM_IdleList(benchmark::State& state) {
  Screen screen(1000);
  for (auto _ : state) screen.Frame();
}
BENCHMARK(BM_IdleList);

void BM_FlingingList(benchmark::State& state) {
  Screen screen(1000);
  scroller::ScrollMotion& m = screen.list->motion();
  for (auto _ : state) {
    // Glide one way and then back whenever it comes to rest, a row or more a frame.
    if (m.state() == scroller::ScrollMotion::State::Idle)
      m.Fling(m.offset() < m.maxOffset() / 2 ? 12000.0f : -12000.0f);
    screen.Frame();
  }
  state.counters["views"] = screen.list->viewCount();
}
BENCHMARK(BM_FlingingList);

std::map<std::string, double> gBytes;

// Heap bytes held by a list of `rows` rows (views, cell table, content) once it has shown its
// first screen; the engine and canvas around it are not counted.
void ListMemory(benchmark::State& state, int rows, bool everyRowBuilt) {
  double bytes = 0;
  for (auto _ : state) {
    Screen screen;
    long long before = bench::HeapBytes();
    screen.MakeList(rows);
    if (everyRowBuilt) {
      for (int i = 0; i < rows; ++i) BuildRow(screen.list->content());
      screen.engine.RunFrame(1.0 / 60);
    }
    bytes = static_cast<double>(bench::HeapBytes() - before);
  }
  state.counters["bytes"] = bytes;
  gBytes[everyRowBuilt ? "built" : std::to_string(rows)] = bytes;
}
void BM_ListMemory10(benchmark::State& state) { ListMemory(state, 10, false); }
void BM_ListMemory1000(benchmark::State& state) { ListMemory(state, 1000, false); }
void BM_EveryRowBuilt1000(benchmark::State& state) { ListMemory(state, 1000, true); }
BENCHMARK(BM_ListMemory10)->Iterations(3);
BENCHMARK(BM_ListMemory1000)->Iterations(3);
BENCHMARK(BM_EveryRowBuilt1000)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  int rc = bench::RunWithRatios(argc, argv, {{"BM_FlingingList", "BM_IdleList"}});
  auto ratio = [](const char* what, const std::string& a, const std::string& b) {
    if (gBytes.contains(a) && gBytes.contains(b) && gBytes[b] > 0)
      std::printf("ratio %s = %.4g (%.0f / %.0f bytes)\n", what, gBytes[a] / gBytes[b], gBytes[a], gBytes[b]);
  };
  ratio("memory of 1000 rows / 10 rows", "1000", "10");
  ratio("memory of 1000 rows / 1000 rows each built", "1000", "built");
  return rc;
}
