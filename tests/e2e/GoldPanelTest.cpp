// The gold panel as a player meets it from the currency bar: a video pays the day's gold five
// times, the sixth opening offers none, and the next day pays again. Checked through the stored
// keys and the analytics log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

constexpr const char* kOpen = R"({"after": "TokensUIPanel/coinsButton", "delay": 0.5, "tap": "TokensUIPanel/coinsButton"})";
constexpr const char* kWatch = R"({"after": "GoldUIPanel/goBG/getButton", "delay": 0.3, "tap": "GoldUIPanel/goBG/getButton"})";
constexpr const char* kCloseAd = R"({"after": "SimulatedAdOverlay/closeButton", "timeout": 40, "tap": "SimulatedAdOverlay/closeButton"})";
// Until a song is played the guide lies over the home screen at every launch.
constexpr const char* kGuide = R"({"after": "InternalStartPlayUIPanel/guideButton", "tap": "InternalStartPlayUIPanel/guideButton"})";
constexpr const char* kClose = R"({"after": "GoldUIPanel/goBG/closeButton", "delay": 0.3, "tap": "GoldUIPanel/goBG/closeButton"})";

std::string InputFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
  return path;
}

RunResult Launch(const std::string& dataDir, const std::string& now, const std::string& input, const char* seconds) {
  return RunTrilane({"--headless", "--data-dir", dataDir, "--now", now, "--input", input, "--until",
                     std::string("seconds:") + seconds});
}

int GoldPaid(const std::string& dataDir) {
  int paid = 0;
  for (const auto& e : EventsNamed(Events(dataDir), "Coins_Get"))
    if (e["properties"].value("CType", "") == "Gold") paid += 1;
  return paid;
}

int GoldOffers(const std::string& dataDir) {
  int n = 0;
  for (const auto& e : EventsNamed(Events(dataDir), "Ads_Show"))
    if (e["properties"].value("AdsType", "") == "AdGold") n += 1;
  return n;
}

TEST(GoldPanel, FiveVideosADayArePaidTheSixthIsNotOfferedAndTheNextDayPaysAgain) {
  TempDir data, inputs;
  std::vector<std::string> day1 = {kGuide};
  for (int i = 0; i < 5; ++i) day1.insert(day1.end(), {kOpen, kWatch, kCloseAd});
  day1.insert(day1.end(), {kOpen, kClose});
  RunResult first = Launch(data.Path(), "2026-12-22T10:00:00", InputFile(inputs.Path(), "day1.jsonl", day1), "200");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["GoldAdNumber_"], "5");
  EXPECT_EQ(keys["PlayerGold"], "5000");  // the shipped goldUINumber is 1000
  EXPECT_EQ(GoldPaid(data.Path()), 5);
  EXPECT_EQ(GoldOffers(data.Path()), 5);  // the sixth opening offers no video

  // The same day a sixth video cannot be asked for: its button is not shown.
  RunResult sixth = Launch(data.Path(), "2026-12-22T18:00:00",
                           InputFile(inputs.Path(), "sixth.jsonl", {kCloseAd, kGuide, kOpen, kWatch}), "60");
  EXPECT_EQ(sixth.exitCode, 1);
  EXPECT_NE(sixth.err.find("GoldUIPanel/goBG/getButton"), std::string::npos) << sixth.err;
  EXPECT_EQ(DumpPrefs(data.Path())["PlayerGold"], "5000");

  RunResult next = Launch(data.Path(), "2026-12-23T09:00:00",
                          InputFile(inputs.Path(), "day2.jsonl", {kCloseAd, kGuide, kOpen, kWatch, kCloseAd}), "80");
  ASSERT_EQ(next.exitCode, 0) << next.err;
  keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["GoldAdNumber_"], "1");
  EXPECT_EQ(keys["GoldAdUpDataTime_"], "2026_12_23");
  EXPECT_EQ(keys["PlayerGold"], "6000");
}

TEST(GoldPanel, WithNoVideoToShowTheTipShowsAndNothingIsPaidOrCounted) {
  TempDir data, inputs;
  const std::string input = InputFile(inputs.Path(), "novideo.jsonl", {kGuide, kOpen, kWatch,
      R"({"after": "GoldUIPanel/goTips", "tap": "GoldUIPanel/goBG/closeButton"})"});
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00", "--ads", "nofill",
                              "--input", input, "--until", "seconds:20"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys.count("PlayerGold") ? keys["PlayerGold"] : "0", "0");
  EXPECT_EQ(keys.count("GoldAdNumber_") ? keys["GoldAdNumber_"] : "0", "0");
  EXPECT_EQ(GoldPaid(data.Path()), 0);
}

}  // namespace
}  // namespace trilane::e2e
