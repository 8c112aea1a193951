// The level runner's share of a frame: one frame of the level scene with about 200 notes in
// flight (spawning, motion, the bottom-edge tests, the judgment line, the music player), against
// an empty headless frame, alone (the game logic) and drawn off screen. At 120 frames per second
// a frame has 8.33 ms; the logic case's time divided by that is its share of the budget.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/GameHost.h"
#include "bench/BenchRatios.h"
#include "game/data/GameCacheData.h"
#include "game/startup/GameScenes.h"
#include "game/play/RhythmGameController.h"
#include "platform/choreography/Choreography.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "tests/game/play/RunnerTestAccess.h"

namespace {

constexpr int kRate = 8000;
constexpr double kSongSeconds = 150;
// A note spawns 18 units above the line and leaves 4.9 units below it: 2.29 s at 10 units/s, so
// one note every 11.45 ms keeps about 200 in flight.
constexpr double kNoteEvery = 2.29 / 200;

void BM_EmptyHeadlessFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineConfig{540, 960, 1, std::nullopt}};
  engine.scenes().Register("Empty", 0, nullptr);
  engine.scenes().LoadScene(0);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyHeadlessFrame);

// One level-scene frame with about 200 notes in flight; when `draw`, the frame is also drawn off
// screen by the headless backend, as a screenshot frame is.
void PlayFrames(benchmark::State& state, bool draw) {
  engine::Log::SetEcho(false);
  std::string folder = (std::filesystem::temp_directory_path() / "trilane-play-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    // The game as the program puts it together, with a pulled sound device of its own.
    trilane::GameHost host(engine::EngineConfig{540, 960, 3, std::nullopt});
    engine::Engine* eng = &host.engine();
    engine::Backend& backend = host.Adopt(std::make_unique<engine::HeadlessBackend>(540, 960, 60));
    if (draw && !backend.Open(*eng)) {
      state.SkipWithError("no headless drawing");
      return;
    }
    engine::DrawList list;
    host.OpenHeadlessAudio(48000);
    host.OpenPrefs(folder);
    eng->scenes().Register("Game", 1, [](engine::Scene& s) { trilane::BuildLevelSceneWithScreens(s); });
    eng->scenes().LoadScene("Game");
    auto* cache = engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<trilane::GameCacheData>();
    cache->Time0 = 0.1f;
    cache->SpeedUpParam = {1};
    cache->MusicUpParam = {1};
    trilane::RhythmGameController* runner = trilane::RhythmGameController::Instance();
    eng->RunFrame(1.0 / 60);
    eng->RunFrame(1.0 / 60);

    std::vector<choreo::ChoreoEvent> events;
    for (double t = 0.5; t < kSongSeconds - 1; t += kNoteEvery) {
      choreo::ChoreoEvent e;
      e.StartSample = e.EndSample = static_cast<int>(t * kRate);
      e.payload = 1;
      events.push_back(e);
    }
    auto chart = std::make_shared<choreo::Choreography>(
        "BenchSong", "Assets/_Resources/MusicClip/BenchSong.mp3", kRate,
        std::vector<choreo::ChoreographyTrack>{choreo::ChoreographyTrack("Notes", events)});
    chart->SetAudioClip(engine::AudioClip::FromPcm("BenchSong", 1, kRate,
                                                   std::vector<float>(static_cast<size_t>(kSongSeconds * kRate), 0.0f)));
    trilane::datatable_level row;
    row.id = 1;
    row.musicPath = "BenchSong";
    row.baseSpeed = 10;
    row.variableSpeed = 10;
    trilane::RhythmGameControllerTestAccess::Load(*runner, row, chart);
    runner->isInvincible = true;  // unplayed notes cost nothing, so the run never ends early
    for (int i = 0; i < 240; ++i) eng->RunFrame(1.0 / 60);
    for (auto _ : state) {
      if (!draw) {
        eng->RunFrame(1.0 / 60);
        continue;
      }
      eng->BeginFrame(1.0 / 60);
      eng->Render(list);
      backend.Present(list);
      eng->EndFrame();
    }
    state.counters["liveNotes"] = static_cast<double>(runner->LiveNotes().size());
    backend.Close();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
void BM_PlayFrame200Notes(benchmark::State& state) { PlayFrames(state, false); }
void BM_PlayFrame200NotesDrawn(benchmark::State& state) { PlayFrames(state, true); }
// Bounded so that the song (150 s) outlasts the measurement.
BENCHMARK(BM_PlayFrame200Notes)->Iterations(6000);
BENCHMARK(BM_PlayFrame200NotesDrawn)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_PlayFrame200Notes", "BM_EmptyHeadlessFrame"},
                               {"BM_PlayFrame200NotesDrawn", "BM_EmptyHeadlessFrame"},
                               {"BM_PlayFrame200NotesDrawn", "BM_PlayFrame200Notes"}});
}
