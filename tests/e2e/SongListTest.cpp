// The song list as a player meets it: from the home screen to a page, a locked song bought with
// gold from its row, and that song played. Checked through the RESULT line, the stored keys and
// the analytics log.
#include <gtest/gtest.h>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

TEST(SongListRun, ASongBoughtWithGoldFromItsRowIsStoredUnlockedAndPlays) {
  TempDir data;
  RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "results:1"});
  ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
  {
    engine::PlayerPrefs prefs(data.Path(), {});
    prefs.SetInt("PlayerGold", 5000);
  }
  MarkLoginShownOn(data.Path(), "");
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

}  // namespace
}  // namespace trilane::e2e
