// The seven-day login reward as a player climbs it: one launch a day, each claiming the day from
// the home screen's login button. Checked through the stored ladder and the analytics log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

// Until a song is played the guide lies over the home screen at every launch.
constexpr const char* kGuide = R"({"after": "InternalStartPlayUIPanel/guideButton", "tap": "InternalStartPlayUIPanel/guideButton"})";
constexpr const char* kOpen = R"({"after": "InternalStartPlayUIPanel/loginRewardButton", "delay": 0.5, "tap": "InternalStartPlayUIPanel/loginRewardButton"})";
constexpr const char* kClaim = R"({"after": "LoginRewardUIPanel/goBG/rewardButton", "delay": 0.3, "tap": "LoginRewardUIPanel/goBG/rewardButton"})";
constexpr const char* kDouble = R"({"after": "LoginRewardUIPanel/goBG/doubleRewardButton", "delay": 0.3, "tap": "LoginRewardUIPanel/goBG/doubleRewardButton"})";
constexpr const char* kCloseAd = R"({"after": "SimulatedAdOverlay/closeButton", "timeout": 40, "tap": "SimulatedAdOverlay/closeButton"})";
constexpr const char* kClose = R"({"after": "LoginRewardUIPanel/goBG/closeButton", "delay": 0.3, "tap": "LoginRewardUIPanel/goBG/closeButton"})";
// Once the coins have reached the bar and the panel has closed, the player opens it again.
constexpr const char* kReopen = R"({"after": "InternalStartPlayUIPanel/loginRewardButton", "delay": 0.5, "tap": "InternalStartPlayUIPanel/loginRewardButton"})";

std::string InputFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
  return path;
}

RunResult Launch(const std::string& dataDir, const std::string& now, const std::string& ads, const std::string& input) {
  return RunTrilane({"--headless", "--data-dir", dataDir, "--now", now, "--ads", ads, "--input", input, "--until",
                     "seconds:40"});
}

struct Bonus {
  int day;
  std::string type;
  bool operator==(const Bonus&) const = default;
};

std::vector<Bonus> Bonuses(const std::string& dataDir) {
  std::vector<Bonus> out;
  for (const auto& e : EventsNamed(Events(dataDir), "Login_Bonus"))
    out.push_back({e["properties"].value("Bonus", 0), e["properties"].value("Ctype", "")});
  return out;
}

std::string Key(const std::map<std::string, std::string>& keys, const std::string& name) {
  auto it = keys.find(name);
  return it == keys.end() ? "(none)" : it->second;
}

struct Shown {
  int days;
  int bonus;
  std::string type;
  bool operator==(const Shown&) const = default;
};

TEST(LoginReward, AfterASongThePanelOpensByItselfOnceADayAndReportsTheDayItOffers) {
  TempDir data;
  // The first launch opens it after the guide's song; the next day's at the start; a launch later
  // that day not at all. Auto-play claims each day it is offered.
  for (const char* now : {"2026-03-07T10:00:00", "2026-03-08T09:00:00", "2026-03-08T20:00:00"}) {
    SCOPED_TRACE(now);
    RunResult run =
        RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--now", now, "--until", "results:2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  std::vector<Shown> shown;
  for (const auto& e : EventsNamed(Events(data.Path()), "LoginUI"))
    shown.push_back({e["properties"].value("Days", -1), e["properties"].value("Bonus", 0), e["properties"].value("Ctype", "")});
  EXPECT_EQ(shown, (std::vector<Shown>{{0, 1, "Gold"}, {1, 2, "Song"}}));
  EXPECT_EQ(Bonuses(data.Path()), (std::vector<Bonus>{{1, "Gold"}, {2, "Song"}}));
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(Key(keys, "AutoLoginUIPanelTimer_"), "2026_3_8") << "the openings were the automatic ones";
}

TEST(LoginReward, EightDailyLaunchesClimbTheWeekAndStartTheNextOneOnTheEighth) {
  TempDir data, inputs;
  // The shipped first week: gold 300, a song, gold 500 (doubled here by a video), a role, gold 800
  // and 1000, a song; the second week starts with gold 300.
  // Opened again after the claim, the panel offers no claim: only its close button is there.
  const std::vector<std::string> plain = {kGuide, kOpen, kClaim, kReopen, kClose};
  const std::vector<std::string> doubled = {kCloseAd, kGuide, kOpen, kDouble, kCloseAd, kReopen, kClose};
  const std::vector<int> goldAfter = {300, 300, 1300, 1300, 2100, 3100, 3100, 3400};
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE("launch " + std::to_string(day));
    const std::string now = "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:30:00";
    const bool video = day == 3;
    RunResult run = Launch(data.Path(), now, video ? "fill" : "nofill",
                           InputFile(inputs.Path(), "day" + std::to_string(day) + ".jsonl", video ? doubled : plain));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto keys = DumpPrefs(data.Path());
    EXPECT_EQ(Key(keys, "LoginReward_"), "2026_3_" + std::to_string(day));
    EXPECT_EQ(Key(keys, "LoginRewardUnlockNumber_"), std::to_string(day <= 7 ? day : 1));
    EXPECT_EQ(Key(keys, "LoginRewardWeek_"), day <= 7 ? "(none)" : "1");
    EXPECT_EQ(Key(keys, "PlayerGold"), std::to_string(goldAfter[day - 1]));
  }
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(Key(keys, "GetContinuousLoginNumber_"), "7");
  EXPECT_EQ(Key(keys, "MusicUnlock_PaperLanterns"), "1");
  EXPECT_EQ(Key(keys, "MusicUnlock_AutumnLetters"), "1");
  const std::vector<Bonus> week = {{1, "Gold"}, {2, "Song"}, {3, "Gold"}, {4, "Skin"}, {5, "Gold"},
                                   {6, "Gold"}, {7, "Song"}, {1, "Gold"}};
  EXPECT_EQ(Bonuses(data.Path()), week);
  int doubledGold = 0;
  for (const auto& e : EventsNamed(Events(data.Path()), "Coins_Get"))
    if (e["properties"].value("CType", "") == "LoginFree" && e["properties"].value("IsDouble", false))
      doubledGold += e["properties"].value("CoinNum", 0);
  EXPECT_EQ(doubledGold, 1000);

  // A launch later the same day offers no claim: the panel opens with only its close button.
  RunResult again = Launch(data.Path(), "2026-03-08T21:00:00", "nofill",
                           InputFile(inputs.Path(), "again.jsonl", {kGuide, kOpen, kClose}));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Bonuses(data.Path()).size(), week.size());
  auto after = DumpPrefs(data.Path());
  for (const char* key : {"LoginReward_", "LoginRewardUnlockNumber_", "LoginRewardWeek_", "GetContinuousLoginNumber_",
                          "PlayerGold"})
    EXPECT_EQ(Key(after, key), Key(keys, key)) << key;
}

}  // namespace
}  // namespace trilane::e2e
