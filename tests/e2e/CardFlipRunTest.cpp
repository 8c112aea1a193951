// An evening of auto-play as a player meets the card flip: every fifth result the home screen deals
// the nine cards by itself, the free pick is taken and paid, the panel closes and play goes on; no
// home screen opens more than two panels by itself. Checked through the analytics log and the
// stored keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

TEST(CardFlipRun, TenSongsOfAutoPlayDealTheCardsAfterTheFifthAndTheTenthResultAndTakeTheFreePick) {
  TempDir data;
  // A run stops on a results screen, so the home screen after the tenth result is reached on the
  // way to the eleventh.
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00",
                              "--until", "results:11"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The results seen before each panel that opened by itself, and the panels after each result.
  int results = 0;
  std::vector<int> dealtAfter;
  std::vector<int> panelsAfterResult(12, 0);
  int picks = 0, paidPicks = 0;
  for (const auto& e : Events(data.Path())) {
    const std::string name = e.value("event", "");
    const auto& p = e["properties"];
    if (name == "Ads_Show" && p.value("AdsType", "") == "AdSettleReward") ++results;
    const bool opened = (name == "Flop_Page_Open" && p.value("Num", -1) == 0) || name == "LoginUI";
    if (opened) ++panelsAfterResult[static_cast<size_t>(results)];
    if (name == "Flop_Page_Open" && p.value("Num", -1) == 0) dealtAfter.push_back(results);
    if (name == "Flop_Click") {
      ++picks;
      EXPECT_EQ(p.value("Num", 0), 1) << "auto-play takes the free pick only";
    }
    if ((name == "Coins_Get" && p.value("CType", "") == "ticket") ||
        (name == "Unclock_Suc" && p.value("CType", "") == "Ticket" && p.value("Scenes", 0) == 2))
      ++paidPicks;
  }
  EXPECT_EQ(results, 11) << run.out;
  EXPECT_EQ(dealtAfter, (std::vector<int>{5, 10}));
  for (size_t after = 0; after < panelsAfterResult.size(); ++after)
    EXPECT_LE(panelsAfterResult[after], 2) << "panels opened by themselves after result " << after;
  EXPECT_EQ(picks, 2);
  EXPECT_EQ(paidPicks, 2) << "each pick is paid once";

  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["DailyRewardSumNumber"], "10");
  EXPECT_EQ(keys["FirstDailyReward_"], "1") << "the first pick ever is steered to a song";
  EXPECT_EQ(keys["MusicUnlock_HoneyStatic"], "1");
}

TEST(CardFlipRun, EightVideosBuyTheOtherEightCardsAndEveryPickIsPaidOnce) {
  TempDir data;
  RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00",
                                 "--until", "results:5"});
  ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
  const int goldBefore = std::stoi(DumpPrefs(data.Path())["PlayerGold"]);
  const std::string input = std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/daily_reward_all.jsonl";
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00", "--ads", "fill",
                              "--input", input, "--until", "seconds:200"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto all = Events(data.Path());
  std::vector<int> clicks;
  for (const auto& e : EventsNamed(all, "Flop_Click")) clicks.push_back(e["properties"].value("Num", 0));
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  int gold = 0, songs = 0;
  for (const auto& e : EventsNamed(all, "Coins_Get"))
    if (e["properties"].value("CType", "") == "ticket") gold += e["properties"].value("CoinNum", 0);
  for (const auto& e : EventsNamed(all, "Unclock_Suc"))
    if (e["properties"].value("CType", "") == "Ticket") ++songs;
  EXPECT_EQ(songs, 1) << "the first pick ever is the special song; the deal before it holds only gold";
  EXPECT_EQ(EventsNamed(all, "Flop_Click").size(), 9u);
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(std::stoi(keys["PlayerGold"]) - goldBefore, gold) << "the eight dealt cards are paid, each once";
  EXPECT_GT(gold, 0);
  EXPECT_EQ(keys["MusicUnlock_HoneyStatic"], "1");
}

}  // namespace
}  // namespace trilane::e2e
