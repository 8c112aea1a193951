/*
 * Builds a playable level around a generated silent song and steps it one frame at a time. The
 * constructor does all the setup in order and sets ok_ only at its very end, so any early return
 * leaves a reason in error_ and a rig that must not be stepped. After that, LogicFrame and
 * DrawnFrame advance the same engine by the same fixed step.
 */
#include "bench/play/PlayBenchRig.h"

#include <stdlib.h>

#include <vector>

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/startup/GameScenes.h"
#include "platform/choreography/Choreography.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "tests/game/play/RunnerTestAccess.h"
#include "tests/support/TestPaths.h"

namespace bench {
namespace {

constexpr int kRate = 8000;
constexpr double kSongSeconds = 150;
// A note spawns 18 units above the line and leaves 4.9 units below it: 2.29 s at 10 units/s.
constexpr double kSecondsInFlight = 2.29;
constexpr double kDt = 1.0 / 60;

}  // namespace

PlayBenchRig::PlayBenchRig(int notesInFlight, std::unique_ptr<engine::Backend> backend, bool open) {
  engine::Log::SetEcho(false);
  folder_ = (std::filesystem::temp_directory_path() / "trilane-play-bench-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place. On failure the path is cleared so that the
  // destructor has nothing to delete.
  if (!::mkdtemp(folder_.data())) {
    folder_.clear();
    error_ = "no temporary folder";
    return;
  }
  host_ = std::make_unique<trilane::GameHost>(engine::EngineConfig{540, 960, 3, std::nullopt});
  engine::Engine* eng = &host_->engine();
  if (open && !backend->Open(*eng)) {
    error_ = "the backend did not open (no display?)";
    host_.reset();
    return;
  }
  // The host owns the backend from here on; backend_ is only a borrowed pointer.
  backend_ = &host_->Adopt(std::move(backend));
  const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
  if (eng->sprites().Load(art, eng->textures()) <= 0) {
    error_ = "no built pictures in " + art;
    return;
  }
  host_->OpenHeadlessAudio(48000);
  host_->OpenPrefs(folder_);
  eng->scenes().Register("Game", 1, [](engine::Scene& s) { trilane::BuildLevelSceneWithScreens(s); });
  eng->scenes().LoadScene("Game");
  auto* cache = engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<trilane::GameCacheData>();
  cache->Time0 = 0.1f;
  cache->SpeedUpParam = {1};
  cache->MusicUpParam = {1};
  trilane::RhythmGameController* runner = trilane::RhythmGameController::Instance();
  eng->RunFrame(kDt);
  eng->RunFrame(kDt);

  // For 200 notes this is 2.29 / 200 = 0.01145 s, about 92 samples between taps; for 800 it is
  // about 23.
  const double every = kSecondsInFlight / notesInFlight;
  std::vector<choreo::ChoreoEvent> events;
  for (double t = 0.5; t < kSongSeconds - 1; t += every) {
    choreo::ChoreoEvent e;
    e.StartSample = e.EndSample = static_cast<int>(t * kRate);
    e.payload = 1;
    events.push_back(e);
  }
  auto chart = std::make_shared<choreo::Choreography>(
      "BenchSong", "Assets/_Resources/MusicClip/BenchSong.mp3", kRate,
      std::vector<choreo::ChoreographyTrack>{choreo::ChoreographyTrack("Notes", events)});
  // Silence at the chart's own rate, 150 × 8000 = 1,200,000 mono samples, so event positions and
  // clip positions share one scale.
  chart->SetAudioClip(engine::AudioClip::FromPcm("BenchSong", 1, kRate,
                                                 std::vector<float>(static_cast<size_t>(kSongSeconds * kRate), 0.0f)));
  trilane::datatable_level row;
  row.id = 1;
  row.musicPath = "BenchSong";
  // Must stay at the 10 units/s that kSecondsInFlight assumes, or the number of notes in flight
  // shifts.
  row.baseSpeed = 10;
  row.variableSpeed = 10;
  trilane::RhythmGameControllerTestAccess::Load(*runner, row, chart);
  runner->isInvincible = true;
  // 240 frames are 4 s of game time, longer than a note's 2.29 s in flight, so timing doesn't
  // start on an empty field.
  for (int i = 0; i < 240; ++i) eng->RunFrame(kDt);
  ok_ = true;
}

PlayBenchRig::~PlayBenchRig() {
  // Close comes before the host is released, since backend_ dangles afterwards. The folder goes
  // last, once the host that opened its preferences there is gone.
  if (host_ && backend_) backend_->Close();
  host_.reset();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

void PlayBenchRig::LogicFrame() { host_->engine().RunFrame(kDt); }

// The list is a member, so lastDrawn() can still be read after the timing loop.
void PlayBenchRig::DrawnFrame() {
  engine::Engine& eng = host_->engine();
  backend_->PollEvents(eng);
  eng.BeginFrame(kDt);
  eng.Render(list_);
  backend_->Present(list_);
  eng.EndFrame();
}

int PlayBenchRig::liveNotes() const {
  trilane::RhythmGameController* runner = trilane::RhythmGameController::Instance();
  return runner ? static_cast<int>(runner->LiveNotes().size()) : 0;
}

}  // namespace bench
