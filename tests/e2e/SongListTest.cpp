// The song list as a player meets it: from the home screen through its pages, a song's preview
// heard, a locked song bought with gold from its row, and that song played. Checked through the
// screenshots, the session's sound, the RESULT line, the stored keys and the analytics log.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/e2e/GoldenPicture.h"
#include "tests/e2e/SessionSound.h"
#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

// The part of a screenshot below the song list's tab row, where its rows are.
Picture RowsOf(const Picture& shot) {
  const int top = shot.height * 3 / 16;  // the title and the tabs take the top 180 of 960 pixels
  Picture rows;
  rows.width = shot.width;
  rows.height = shot.height - top;
  rows.rgba.assign(shot.rgba.begin() + static_cast<std::ptrdiff_t>(top) * shot.width * 4, shot.rgba.end());
  return rows;
}

// A data folder after the guide song's first run, with `gold` gold.
void PlayedGuideWithGold(const TempDir& data, int gold) {
  RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "results:1"});
  ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
  {
    engine::PlayerPrefs prefs(data.Path(), {});
    prefs.SetInt("PlayerGold", gold);
  }
  MarkLoginShownOn(data.Path(), "");
}

TEST(SongListRun, FourPagesAPreviewHeardAndASongBoughtWithGoldThenPlayedFromItsRow) {
  TempDir data;
  ASSERT_NO_FATAL_FAILURE(PlayedGuideWithGold(data, 5000));
  ASSERT_EQ(DumpPrefs(data.Path())["PlayerGold"], "5000");
  ASSERT_EQ(DumpPrefs(data.Path())["MusicUnlock_StaticBloom"], "");

  // Each page in the middle of its time on screen (the script's timing, from the list's showing).
  const std::vector<std::pair<const char*, const char*>> pages = {
      {"0.3", "recommended"}, {"0.5", "events"}, {"0.7", "hot"}, {"1.1", "new"}};
  const std::string wav = data.File("session.wav");
  std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", data.Path(), "--ads", "nofill",
                                   "--input",
                                   std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/song_list_pages_preview_unlock.jsonl",
                                   "--audio-out", wav, "--until", "result"};
  for (const auto& [at, page] : pages) {
    args.push_back("--screenshot");
    args.push_back(std::string("visible:NewMusicListUIPanel/hideButton+") + at + ":" + data.File(std::string(page) + ".png"));
  }
  RunResult run = RunTrilane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ResultLine(run.out)["song"], "StaticBloom") << run.out;

  // The four pages show different rows.
  std::vector<Picture> shots(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string error;
    ASSERT_TRUE(LoadPicture(data.File(std::string(pages[i].second) + ".png"), shots[i], error)) << error;
  }
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_FALSE(ComparePictures(RowsOf(shots[i]), RowsOf(shots[j])).Matches())
          << "the " << pages[i].second << " and " << pages[j].second << " pages show the same rows";

  // The preview tapped at 10 s: silence before it, then StaticBloom from its start, at its own
  // loudness, within half a second of the tap.
  Sound session, song;
  ASSERT_TRUE(ReadSound(wav, session)) << "the session's sound does not read as a sound file";
  ASSERT_TRUE(ReadSound(std::string(TRILANE_BUILD_DIR) + "/content/Assets/_Resources/MusicClip/StaticBloom.mp3", song));
  const std::vector<double> sessionEnv = Envelope(session, 0.1), songEnv = Envelope(song, 0.1);
  const size_t tap = 100, span = 50;  // 100 ms windows: the tap at 10 s, five seconds of preview
  ASSERT_GT(sessionEnv.size(), tap + 10 + span);
  ASSERT_GT(songEnv.size(), span);
  for (size_t i = 0; i < tap; ++i) ASSERT_LT(sessionEnv[i], 1e-3) << "sound before the preview, window " << i;
  double best = -1;
  size_t at = 0;
  for (size_t offset = tap; offset <= tap + 10; ++offset) {
    const double c = Correlation(sessionEnv, offset, songEnv, span);
    if (c > best) best = c, at = offset;
  }
  EXPECT_GT(best, 0.9) << "the sound after the tap does not follow StaticBloom's loudness";
  EXPECT_LE(at, tap + 5) << "the preview sounded " << (at - tap) * 100 << " ms after the tap";
  double sessionRms = 0, songRms = 0;
  for (size_t i = 0; i < span; ++i) sessionRms += sessionEnv[at + i], songRms += songEnv[i];
  ASSERT_GT(songRms, 0);
  EXPECT_GT(sessionRms / songRms, 0.8);
  EXPECT_LT(sessionRms / songRms, 1.3);

  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["MusicUnlock_StaticBloom"], "1");
  EXPECT_EQ(keys["PlayerGold"], "2000");
  auto used = EventsNamed(Events(data.Path()), "Coins_Use");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["properties"].value("CType", ""), "UnlockLevel");
  EXPECT_EQ(used[0]["properties"].value("Name", ""), "StaticBloom");
}

TEST(SongListRun, ASongBoughtWithGoldFromItsRowIsStoredUnlockedAndPlays) {
  TempDir data;
  ASSERT_NO_FATAL_FAILURE(PlayedGuideWithGold(data, 5000));
  ASSERT_EQ(DumpPrefs(data.Path())["PlayerGold"], "5000");
  ASSERT_EQ(DumpPrefs(data.Path())["MusicUnlock_StaticBloom"], "");

  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--ads", "nofill", "--input",
                              std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/song_list_gold_unlock.jsonl",
                              "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ResultLine(run.out)["song"], "StaticBloom") << run.out;

  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["MusicUnlock_StaticBloom"], "1");
  EXPECT_EQ(keys["PlayerGold"], "2000");
  auto all = Events(data.Path());
  auto used = EventsNamed(all, "Coins_Use");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["properties"].value("CType", ""), "UnlockLevel");
  EXPECT_EQ(used[0]["properties"].value("Name", ""), "StaticBloom");
  ASSERT_EQ(EventsNamed(all, "Unclock_Suc").size(), 1u);
  auto entered = EventsNamed(all, "Level_In");
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.back()["properties"].value("Name", ""), "StaticBloom");
  EXPECT_EQ(entered.back()["properties"].value("InType", ""), "home_select");
  // The song that was current is reported as left (type 3) right before.
  auto quit = EventsNamed(all, "Level_Quit");
  ASSERT_FALSE(quit.empty());
  EXPECT_EQ(quit.back()["properties"].value("Type", 0), 3);
  EXPECT_EQ(quit.back()["properties"].value("Name", ""), "FirstSteps");
}

TEST(SongListRun, AReplacedCurrentSongOpensTheListAndAutoPlayPicksASongFromIt) {
  TempDir data;
  RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "results:1"});
  ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
  {
    engine::PlayerPrefs prefs(data.Path(), {});
    prefs.SetString("PlayerPlayMusicID_", "NoLongerShipped");
  }
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--ads", "nofill", "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(ResultLine(run.out)["song"].empty()) << run.out;
  auto entered = EventsNamed(Events(data.Path()), "Level_In");
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.back()["properties"].value("InType", ""), "home_select") << "the song came from the list";
}

// A scripted wheel scrolls the song list as the mouse does: two steps down over the rows move
// them up by a row and a bit, so a tap where the top row's PLAY was starts the second song.
TEST(SongListRun, AScriptedWheelScrollsTheListUnderATapOnItsTopRow) {
  struct Case {
    int steps;
    const char* song;
  };
  for (const Case c : {Case{0, "FirstSteps"}, Case{-2, "VelvetRain"}}) {
    SCOPED_TRACE(c.steps);
    TempDir data;
    ASSERT_NO_FATAL_FAILURE(PlayedGuideWithGold(data, 0));
    const std::string script = data.File("wheel.jsonl");
    std::ofstream(script)
        << "{\"after\": \"InternalStartPlayUIPanel/musicButton\", \"tap\": \"InternalStartPlayUIPanel/musicButton\"}\n"
        << "{\"after\": \"NewMusicListUIPanel/hideButton\", \"delay\": 0.5, \"wheel\": {\"at\": [270, 500], \"steps\": "
        << c.steps << "}}\n"
        << "{\"after\": \"NewMusicListUIPanel/hideButton\", \"delay\": 1.5, \"tap\": [452, 718]}\n";
    RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--ads", "nofill", "--input", script, "--until",
                                "seconds:10"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto entered = EventsNamed(Events(data.Path()), "Level_In");
    ASSERT_FALSE(entered.empty()) << run.err;
    EXPECT_EQ(entered.back()["properties"].value("Name", ""), c.song);
    EXPECT_EQ(entered.back()["properties"].value("InType", ""), "home_select");
  }
}

}  // namespace
}  // namespace trilane::e2e
