#pragma once
// A level scene for one play test: the game's host (an engine with a seeded random source, tweens,
// a mixer pulled by a headless audio device, a preference store in a temporary folder), a save
// store, and the real level scene. A song is a hand-made chart over a silent clip, handed to the runner as if
// the catalogue had loaded it. Frames are 1/60 s.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "game/data/GameCacheData.h"
#include "game/startup/GameScenes.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "tests/game/play/RunnerTestAccess.h"
#include "platform/choreography/Choreography.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/engine/space/Camera.h"
#include "platform/tween/TweenManager.h"

namespace trilane::test {

constexpr int kRate = 44100;

struct ChartEvent {
  ChartEvent(int s, int e, int c) : start(s), end(e), code(c) {}
  ChartEvent(int s, int e, int c, std::string t) : start(s), end(e), code(c), text(std::move(t)) {}
  int start = 0;
  int end = 0;
  int code = 0;      // integer payload; 0 with text empty: no payload
  std::string text;  // text payload
};

class PlayRig : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trilane-play-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    engine::Log::SetEcho(false);
    listener = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    host = std::make_unique<GameHost>(engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    eng = &host->engine();
    tweens = &host->tweens();
    device = &host->OpenHeadlessAudio(48000);
    mixer = host->mixer();
    prefs = &host->OpenPrefs(base / "data");
    eng->scenes().Register("Game", 1, [](engine::Scene& s) { BuildLevelSceneWithScreens(s); });
    eng->scenes().LoadScene("Game");
    cache = engine::GameObject::Create("GameCacheData", nullptr)->AddComponent<GameCacheData>();
    cache->HP = 3;
    cache->Time0 = 1.0f;
    cache->Time1 = 0.5f;
    cache->Time3 = 0.2f;
    cache->Time4 = 0.2f;
    cache->Time5 = 1.0f;
    cache->SpeedUpParam = {1.0f, 1.1f, 1.2f};
    cache->MusicUpParam = {1.0f, 1.0f, 1.0f};
    runner = RhythmGameController::Instance();
    ASSERT_NE(runner, nullptr);
    Frames(2);  // Start: the judgment line measures the screen
  }

  void TearDown() override {
    host.reset();
    engine::Log::RemoveListener(listener);
    engine::Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  static std::shared_ptr<choreo::Choreography> MakeChart(const std::vector<ChartEvent>& events, double seconds) {
    std::vector<choreo::ChoreoEvent> list;
    for (const ChartEvent& e : events) {
      choreo::ChoreoEvent evt;
      evt.StartSample = e.start;
      evt.EndSample = e.end;
      if (!e.text.empty()) evt.payload = e.text;
      else if (e.code != 0) evt.payload = e.code;
      list.push_back(evt);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const choreo::ChoreoEvent& a, const choreo::ChoreoEvent& b) { return a.StartSample < b.StartSample; });
    auto chart = std::make_shared<choreo::Choreography>(
        "TestSong", "Assets/_Resources/MusicClip/TestSong.mp3", kRate,
        std::vector<choreo::ChoreographyTrack>{choreo::ChoreographyTrack("Notes", list)});
    chart->SetAudioClip(engine::AudioClip::FromPcm("TestSong", 1, kRate,
                                                   std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f)));
    return chart;
  }

  // Loads the chart as the current song; without a home panel the pass starts at once.
  void Play(const std::vector<ChartEvent>& events, double seconds) { PlayAtSpeed(events, seconds, 10); }
  // The same with notes travelling at `speed` world units per second.
  void PlayAtSpeed(const std::vector<ChartEvent>& events, double seconds, float speed) {
    datatable_level row;
    row.id = 1;
    row.musicName = "Test Song";
    row.musicPath = "TestSong";
    row.baseSpeed = speed;
    row.variableSpeed = speed;
    RhythmGameControllerTestAccess::Load(*runner, row, MakeChart(events, seconds));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(1.0 / 60);
  }
  // Runs frames until `done` or `limit` frames; true when done.
  template <typename F>
  bool RunUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  NoteObject* NoteAt(int index) const {
    for (NoteObject* n : runner->LiveNotes())
      if (n->index == index) return n;
    return nullptr;
  }
  float LineZ() const { return runner->rhythmLine->transform().position().z; }
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    engine::Vector3 s = runner->mainCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Touch(int finger, engine::TouchPhase phase, engine::Vector2 at) { eng->input().Push({finger, phase, at}); }

  std::filesystem::path base;
  std::vector<std::string> lines;
  int listener = 0;
  std::unique_ptr<GameHost> host;
  engine::Engine* eng = nullptr;
  tween::TweenManager* tweens = nullptr;
  engine::AudioMixer* mixer = nullptr;
  engine::AudioDevice* device = nullptr;
  engine::PlayerPrefs* prefs = nullptr;
  GameCacheData* cache = nullptr;
  RhythmGameController* runner = nullptr;
};

}  // namespace trilane::test
