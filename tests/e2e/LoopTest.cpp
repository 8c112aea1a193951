// The whole loop as a player meets it over an evening: home, play, coin shower, results and on to
// the next song, three times, then a restart on the same folder. Checked through the RESULT
// lines, the stored keys and the analytics log.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

TEST(Loop, ThreeSongsInARowAreStoredAndPaidAndTheLastChosenComesBackAfterARestart) {
  TempDir data;
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "results:3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<std::map<std::string, std::string>> results;
  for (size_t at = run.out.find("RESULT "); at != std::string::npos; at = run.out.find("RESULT ", at + 1))
    results.push_back(ResultLine(run.out, at));
  ASSERT_EQ(results.size(), 3u) << run.out;
  std::set<std::string> songs;
  for (auto& r : results) {
    EXPECT_EQ(r["success"], "true") << r["song"];
    songs.insert(r["song"]);
  }
  EXPECT_EQ(songs.size(), 3u) << "three different songs";

  auto keys = DumpPrefs(data.Path());
  for (auto& r : results) {
    EXPECT_EQ(keys["MaxScore_" + r["song"]], r["score"]) << r["song"];
    EXPECT_EQ(keys["MusicStarCrownCount_" + r["song"]], "3") << r["song"] << " was played to its end";
  }
  EXPECT_EQ(keys["PlayLevelNumber_"], "3");
  // The run stops on the third results screen, before its reward is taken: the screens paid 100
  // coins each plus the shower's (auto-play catches none); the first home screen's login reward,
  // which auto-play claims, pays the rest of the balance.
  int paid = 0, login = 0;
  for (const auto& e : EventsNamed(Events(data.Path()), "Coins_Get")) {
    const int coins = e["properties"].value("CoinNum", 0);
    (e["properties"].value("CType", "").rfind("Login", 0) == 0 ? login : paid) += coins;
  }
  EXPECT_EQ(paid, 200);
  EXPECT_EQ(keys["PlayerGold"], std::to_string(paid + login));
  const std::string last = results.back()["song"];
  EXPECT_EQ(keys["PlayerPlayMusicID_"], last) << "a chosen song becomes current only when the player goes on";

  RunResult again = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "seconds:4"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("RhythmGameController ready - Music Name : " + last), std::string::npos) << again.err;
  EXPECT_EQ(DumpPrefs(data.Path())["MaxScore_" + last], results.back()["score"]);
}

TEST(Loop, TheResultsVideoPaysTheNeedlesMultipleOnlyWhenWatchedToItsEnd) {
  TempDir data;
  RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result"});
  ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
  MarkLoginShownOn(data.Path(), "");
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--song", "FirstSteps", "--input",
                              std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/results_video.jsonl", "--until",
                              "frames:9000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto all = Events(data.Path());
  auto paid = EventsNamed(all, "Coins_Get");
  ASSERT_EQ(paid.size(), 1u) << "the skipped video paid nothing, the watched one once";
  const auto& p = paid[0]["properties"];
  EXPECT_EQ(p.value("CType", ""), "VictoryReward");
  EXPECT_TRUE(p.value("IsDouble", false));
  const int coins = p.value("CoinNum", 0);
  EXPECT_GE(coins, 200) << "at least x2 of the 100 base coins";
  EXPECT_EQ(EventsNamed(all, "Ads_Suc").size(), 2u);
  EXPECT_EQ(EventsNamed(all, "Ads_Return").size(), 1u);
  EXPECT_EQ(DumpPrefs(data.Path())["PlayerGold"], std::to_string(coins));
}

}  // namespace
}  // namespace trilane::e2e
