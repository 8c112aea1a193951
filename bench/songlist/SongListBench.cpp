// The song list panel over a level table of 1000 songs, as the game builds it (its layout, its
// rows with their covers from the shipped content, the scroller): one frame (update and drawing
// list) while the list glides through its rows, against a frame of the open list at rest, each
// frame's own work timed with the frames paced at 60 per second as a player's are (the covers
// are decoded on the catalogue's workers in the time between frames that a real game gives
// them). Then the memory the open list holds with 1000 songs, against the same list with 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "bench/BenchRatios.h"
#include "bench/HeapCounter.h"
#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/MultipleCellTypes.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/scroller/ListScroller.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

// Bytes the program holds from operator new, counted by its own allocation functions (the
// C library's counters miss blocks parked in its per-thread caches).
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;

// A level scene with the panel root and a save store holding `songs` ordinary songs, each with
// one of the shipped covers; the song list is made but not opened.
struct Screen {
  // `covers`: how many of the shipped covers the songs take in turn (0: all of them).
  Screen(int songs, size_t coverCount) {
    const fs::path content = fs::path(TRILANE_BUILD_DIR) / "content";
    host = std::make_unique<trilane::GameHost>(
        engine::EngineConfig{1080, 1920, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engine::Engine& e = host->engine();
    host->OpenPrefs(folder.File("data"));
    host->OpenCatalog(catalog::CatalogSettings{content, {}, 2, 1u << 20}).InitializeAsync(nullptr);
    e.sprites().Load((content / "art").string(), e.textures());
    e.scenes().Register("Level", 1, [](engine::Scene& s) { s.CreateObject("UIRoot")->tag = "UIRoot"; });
    e.scenes().LoadScene("Level");
    trilane::RegisterUITemplates(e);
    store = GameObject::Create("GameCacheData", nullptr)->AddComponent<trilane::GameCacheData>();
    std::vector<std::string> covers;
    for (const auto& entry : fs::directory_iterator(content / "Assets/_Resources/Icon"))
      covers.push_back(entry.path().stem().string());
    std::sort(covers.begin(), covers.end());
    if (coverCount > 0 && covers.size() > coverCount) covers.resize(coverCount);
    for (int i = 0; i < songs; ++i) {
      trilane::datatable_level row;
      row.id = 1 + i % 899;  // ordinary songs, all on the recommended page
      row.group = 1;
      row.musicPath = "Song" + std::to_string(i);
      row.musicName = "Song number " + std::to_string(i);
      row.artName = "Artist " + std::to_string(i % 37);
      row.headSprite = covers.empty() ? std::string() : covers[static_cast<size_t>(i) % covers.size()];
      row.labelType = i % 3;
      row.difficultyType = i % 3;
      row.newSortId = i;
      store->musicInfoDic[row.group].push_back(row);
      store->allMusicInfoItmes.push_back(row);
    }
    GameObject* uiRoot = e.scenes().activeScene()->FindRoot("UIRoot");
    GameObject* copy = e.templates().Instantiate("UI/Internal_UIRoot", uiRoot);
    root = copy ? copy->GetComponent<trilane::InternalUIRootUIPanel>() : nullptr;
    if (root) root->Init(nullptr);
    e.RunFrame(kFrame);
  }
  // Opens the list and lets its first rows and covers come in.
  void Open() {
    list = root ? root->GetNewMusicListUIPanel() : nullptr;
    if (!list) return;
    list->Show();
    for (int i = 0; i < 30; ++i) host->engine().RunFrame(kFrame);
  }
  scroller::ListScroller* Scroller() { return list && list->multipleCellTypes ? list->multipleCellTypes->scroller() : nullptr; }
  void Frame() {
    engine::Engine& e = host->engine();
    e.BeginFrame(kFrame);
    e.Render(drawn);
    e.EndFrame();
  }
  // One frame at the next 60 Hz tick; the seconds of its own work.
  double PacedFrame(bool fling) {
    std::this_thread::sleep_until(next);
    const Clock::time_point start = Clock::now();
    if (fling)
      FlingFrame();
    else
      Frame();
    const Clock::time_point end = Clock::now();
    next = start + std::chrono::microseconds(16667);
    return std::chrono::duration<double>(end - start).count();
  }
  // Glides one way and then back whenever it comes to rest, a row or more a frame.
  void FlingFrame() {
    scroller::ScrollMotion& m = Scroller()->motion();
    if (m.state() == scroller::ScrollMotion::State::Idle) m.Fling(m.offset() < m.maxOffset() / 2 ? 12000.0f : -12000.0f);
    Frame();
  }

  test_support::TempFolder folder;
  std::unique_ptr<trilane::GameHost> host;
  trilane::GameCacheData* store = nullptr;
  trilane::InternalUIRootUIPanel* root = nullptr;
  trilane::NewMusicListUIPanel* list = nullptr;
  engine::DrawList drawn;
  Clock::time_point next = Clock::now();
};

// Paced frames of the open 1000-song list, at rest or flung back and forth through its rows.
void ListFrames(benchmark::State& state, bool fling) {
  Screen screen(1000, 0);
  screen.Open();
  if (!screen.Scroller()) {
    state.SkipWithError("the song list did not open");
    return;
  }
  // Once through the whole list first: every song that is free from the start is stored as
  // unlocked the first time its row shows, which is not what a flung list does each frame.
  for (int i = 0; i < 600; ++i) screen.FlingFrame();
  screen.Scroller()->motion().Stop();
  for (int i = 0; i < 120; ++i) screen.Frame();
  double longest = 0;
  for (auto _ : state) {
    const double seconds = screen.PacedFrame(fling);
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["longest_us"] = longest * 1e6;
  state.counters["views"] = screen.Scroller()->viewCount();
}
void BM_SongListIdle(benchmark::State& state) { ListFrames(state, false); }
void BM_SongListFlinging(benchmark::State& state) { ListFrames(state, true); }
BENCHMARK(BM_SongListIdle)->UseManualTime()->Iterations(300);
BENCHMARK(BM_SongListFlinging)->UseManualTime()->Iterations(300);

std::map<int, double> gBytes;

// Heap bytes the song list holds once open on `songs` songs (the panel, its pages, its rows and
// the cover they show); the store's level table and the rest of the scene are not counted.
void ListMemory(benchmark::State& state, int songs) {
  double bytes = 0;
  for (auto _ : state) {
    Screen screen(songs, 1);  // the same cover on every row, so both lists hold the same pictures
    const long long before = bench::HeapBytes();
    screen.Open();
    bytes = static_cast<double>(bench::HeapBytes() - before);
  }
  state.counters["bytes"] = bytes;
  gBytes[songs] = bytes;
}
void BM_SongListMemory10(benchmark::State& state) { ListMemory(state, 10); }
void BM_SongListMemory1000(benchmark::State& state) { ListMemory(state, 1000); }
BENCHMARK(BM_SongListMemory10)->Iterations(3);
BENCHMARK(BM_SongListMemory1000)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  int rc = bench::RunWithRatios(argc, argv, {{"BM_SongListFlinging", "BM_SongListIdle"}});
  if (gBytes.contains(1000) && gBytes.contains(10) && gBytes[10] > 0)
    std::printf("ratio memory of the open list, 1000 songs / 10 songs = %.4g (%.0f / %.0f bytes; %.0f bytes a song)\n",
                gBytes[1000] / gBytes[10], gBytes[1000], gBytes[10], (gBytes[1000] - gBytes[10]) / 990);
  return rc;
}
