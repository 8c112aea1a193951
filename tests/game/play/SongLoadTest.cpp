// A song loaded through the catalogue as the results' Next button loads the next one: what the
// loading screen shows over the load and the settling moment after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/data/DataCfg.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/OpenAdGate.h"
#include "game/startup/SongLoadScreen.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/game/play/PlayTestRig.h"
#include "tests/game/startup/LoadingWatch.h"

namespace trilane::test {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of one silent second at 8 kHz.
std::string SilentWav() {
  std::string b;
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  const std::uint32_t frames = 8000;
  b += "RIFF";
  put(36 + frames * 2, 4);
  b += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(8000, 4);
  put(16000, 4);
  put(2, 2);
  put(16, 2);
  b += "data";
  put(frames * 2, 4);
  b.append(frames * 2, '\0');
  return b;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class SongLoad : public PlayRig {
 protected:
  void SetUp() override {
    PlayRig::SetUp();
    const fs::path content = base / "content";
    Write(content / "Assets/_Resources/Level/Song.asset",
          R"({"format": 1, "name": "Song", "audioClip": "Assets/_Resources/MusicClip/Song.mp3", "sampleRate": 8000,
              "tracks": [{"eventId": "Notes", "events": [[4000, 4000, 1], [7000, 7000, "1000"]]}]})");
    Write(content / "Assets/_Resources/MusicClip/Song.mp3", SilentWav());
    // A few dozen bytes a frame: the chart takes some frames to load, as a big one would.
    assets = std::make_unique<catalog::AssetCatalog>(catalog::CatalogSettings{content, {}, 1, 32});
    assets->InitializeAsync(nullptr);
    eng->AddFrameHook(engine::FramePhase::PreUpdate, [this] { assets->Pump(); });

    DataCfg::Reset();
    datatable_level row;
    row.id = 1;
    row.musicName = "Song";
    row.musicPath = "Song";
    row.baseSpeed = 10;
    row.variableSpeed = 10;
    DataCfg::datatable_levels[1] = row;
    cache->GuideMusicName = "Song";
    cache->InitData();

    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    loading = canvas->AddComponent<LoadingUIPanel>();
    loading->Build(canvas);
    // The start-up side of the screen: its bar and notice, and its end.
    screen = std::make_unique<SongLoadScreen>();
    gate = std::make_unique<OpenAdGate>();
    Frames(2);
  }
  void TearDown() override {
    gate.reset();
    screen.reset();
    PlayRig::TearDown();
    assets.reset();
    DataCfg::Reset();
  }

  std::unique_ptr<catalog::AssetCatalog> assets;
  LoadingUIPanel* loading = nullptr;
  std::unique_ptr<SongLoadScreen> screen;
  std::unique_ptr<OpenAdGate> gate;
};

// Later loadings have no minimum time, but the runner keeps the screen a moment from the load's
// start: the bar spends its last part on that moment and is full only as the screen goes.
TEST_F(SongLoad, TheBarFillsOnlyAsTheLoadingScreenGoes) {
  loading->Show(false);
  runner->GoNextLevel();
  LoadingWatch watch(*loading);
  for (int i = 0; i < 300 && (i < 2 || loading->isShown()); ++i) {
    Frames(1);
    watch.Frame(1.0 / 60, 0);
  }
  watch.ExpectHonest();
  EXPECT_GE(watch.GoneAt(), 0.5 - 1e-9) << "the settling moment is kept";
  EXPECT_FALSE(runner->IsLoadingSong());
  ASSERT_NE(runner->CurrentMusicInfo(), nullptr);
  EXPECT_EQ(runner->CurrentMusicInfo()->musicPath, "Song");
}

// The settling moment runs alongside the load, from its start: a load quicker than it keeps the
// screen for the moment (0.5 s), a slower one adds nothing after itself.
TEST_F(SongLoad, TheSettlingMomentOverlapsTheLoad) {
  const fs::path chart = base / "content/Assets/_Resources/Level/Song.asset";
  const std::string text = [&] {
    std::ifstream in(chart);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Case {
    int loadFrames;  // the chart's frames through the catalogue, at 32 bytes a frame
    double goneAt;   // seconds after the load was asked
  };
  const Case cases[] = {{10, 0.5}, {60, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loadFrames) + " frames of loading");
    // Spaces after the chart's text: the same chart, as many bytes as the case needs.
    Write(chart, text + std::string(static_cast<size_t>(c.loadFrames) * 32 - text.size(), ' '));
    loading->Show(false);
    runner->GoNextLevel();
    LoadingWatch watch(*loading);
    for (int i = 0; i < 300 && (i < 2 || loading->isShown()); ++i) {
      Frames(1);
      watch.Frame(1.0 / 60, 0);
    }
    watch.ExpectHonest();
    EXPECT_NEAR(watch.GoneAt(), c.goneAt, 3.0 / 60);
    EXPECT_FALSE(runner->IsLoadingSong());
  }
}

// The first song loads under the start-up screen, which the player has watched since the process
// began: its settling moment counts from there, so the time the process ran before frame time
// began (opening the window, loading pictures) is part of it, not added after it.
TEST_F(SongLoad, TheFirstSongSettlesFromTheProcessStart) {
  eng->time().startupLead = 0.25;
  const double asked = eng->time().time;
  loading->Show(false);
  runner->Init();
  LoadingWatch watch(*loading);
  for (int i = 0; i < 300 && (i < 2 || loading->isShown()); ++i) {
    Frames(1);
    watch.Frame(1.0 / 60, 0);
  }
  watch.ExpectHonest();
  // Half a second from the process start: a quarter of a second into frame time.
  EXPECT_NEAR(asked + watch.GoneAt(), 0.25, 2.0 / 60);
  EXPECT_FALSE(runner->IsLoadingSong());
}

// Songs whose files are damaged, before the one good song ("Song") in the rotation. The guide song
// is damaged, as on a fresh install whose first song cannot load.
class DamagedSongs : public SongLoad {
 protected:
  void SetUp() override {
    SongLoad::SetUp();
    const fs::path content = base / "content";
    Write(content / "Assets/_Resources/Level/Guide.asset", "not a chart");
    // A chart whose audio clip is missing.
    Write(content / "Assets/_Resources/Level/Broken.asset",
          R"({"format": 1, "name": "Broken", "audioClip": "Assets/_Resources/MusicClip/Broken.mp3", "sampleRate": 8000,
              "tracks": [{"eventId": "Notes", "events": [[7000, 7000, "1000"]]}]})");
    DataCfg::Reset();
    AddRow(1, "Guide");
    AddRow(2, "Broken");
    cache->GuideMusicName = "Guide";
  }
  void AddRow(int id, const std::string& path) {
    datatable_level row;
    row.id = id;
    row.musicName = path;
    row.musicPath = path;
    row.baseSpeed = 10;
    row.variableSpeed = 10;
    DataCfg::datatable_levels[id] = row;
  }
  // Loads the current song as the first start does, and waits for the failure notice.
  void StartLoading() {
    cache->InitData();
    loading->Show(false);
    runner->GoNextLevel();
    ASSERT_TRUE(WaitForNotice());
  }
  bool WaitForNotice() { return RunUntil([&] { return loading->IsFailShown(); }, 300); }
  void ExpectNotice(const std::string& text, const std::string& button) const {
    EXPECT_EQ(loading->failText->text, text);
    EXPECT_EQ(loading->retryText->text, button);
  }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(DamagedSongs, AfterAFailedRetryAnotherSongIsOfferedAndTheRotationIsWalkedToOneThatLoads) {
  AddRow(3, "Song");
  StartLoading();
  ExpectNotice("The song could not be loaded.", "Try again");
  loading->FailClick();
  ASSERT_TRUE(WaitForNotice()) << "the retry of the guide song fails too";
  ExpectNotice("The song could not be loaded again.", "Play another song");
  EXPECT_EQ(cache->PlayerPlayMusicID(), "Guide") << "nothing changes before the player says so";
  EXPECT_TRUE(Logged("\"Guide\" could not be loaded again; \"Broken\" is played instead"));

  loading->FailClick();
  ASSERT_TRUE(RunUntil([&] { return !loading->isShown(); }, 600)) << "Broken fails, and Song loads without a press";
  EXPECT_TRUE(Logged("\"Broken\" could not be loaded; \"Song\" is played instead"));
  ASSERT_NE(runner->CurrentMusicInfo(), nullptr);
  EXPECT_EQ(runner->CurrentMusicInfo()->musicPath, "Song");
  EXPECT_EQ(cache->PlayerPlayMusicID(), "Song");

  // A song that loaded ends the recovery: the next failure offers a retry first again.
  lines.clear();
  cache->SetNextMusicInfo("Broken");
  loading->Show(false);
  runner->GoNextLevel();
  ASSERT_TRUE(WaitForNotice());
  ExpectNotice("The song could not be loaded.", "Try again");
}

TEST_F(DamagedSongs, WhenNoSongLoadsTheNoticeSaysTheFilesAreDamagedAndItsButtonClosesTheGame) {
  StartLoading();
  loading->FailClick();
  ASSERT_TRUE(WaitForNotice());
  loading->FailClick();
  ASSERT_TRUE(RunUntil([&] { return loading->IsFailShown() && loading->retryText->text == "Close"; }, 600));
  ExpectNotice("The song files are damaged. Reinstall Trilane to repair them.", "Close");
  EXPECT_TRUE(Logged("no song could be loaded from"));
  EXPECT_FALSE(eng->quitRequested());
  loading->FailClick();
  EXPECT_TRUE(eng->quitRequested());
}

}  // namespace
}  // namespace trilane::test
