// The role trial as a player meets it, on fixed dates: the home screen's trial box offers it,
// closing the offer starts it, the box counts it down (also after a relaunch), and a launch after
// the trial's length has the role worn before it on again, with the end in the analytics log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

constexpr const char* kGuide = R"({"after": "InternalStartPlayUIPanel/guideButton", "tap": "InternalStartPlayUIPanel/guideButton"})";
constexpr const char* kBox = R"({"after": "InternalStartPlayUIPanel/goTrialRole/goTrialRoleButton", "delay": 0.5, "tap": "InternalStartPlayUIPanel/goTrialRole/goTrialRoleButton"})";
constexpr const char* kCloseOffer = R"({"after": "NewRoleOnTrialUIPanel/goTrialWindow/closeButton", "delay": 0.5, "tap": "NewRoleOnTrialUIPanel/goTrialWindow/closeButton"})";
constexpr const char* kBoxText = "InternalStartPlayUIPanel/goTrialRole/goTrialRoleButton/goTrialRoleText";

std::string InputFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
  return path;
}

int Count(const std::vector<nlohmann::json>& events, const char* name, const char* page) {
  int n = 0;
  for (const auto& e : EventsNamed(events, name))
    if (page == nullptr || e["properties"].value("Page", "") == page) n += 1;
  return n;
}

TEST(RoleTrial, StartsWhenItsOfferClosesCountsDownAndALaunchAfterItsEndGivesThePreviousRoleBack) {
  TempDir data, inputs, shots;
  const std::string started = shots.File("started.png");
  RunResult first = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00", "--ads", "nofill",
                                "--input", InputFile(inputs.Path(), "start.jsonl", {kGuide, kBox, kCloseOffer}),
                                "--screenshot", "visible:NewRoleOnTrialUIPanel/goTrialWindow/closeButton+3:" + started,
                                "--ui-rects", "--until", "seconds:6"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["NewRoleOnTrialData_"], "1");
  EXPECT_EQ(keys["SetSelectedRole_id"], "8");
  EXPECT_EQ(keys["NextTrialRole_"], "1") << "a new player wore the starting role";
  auto events = Events(data.Path());
  EXPECT_EQ(Count(events, "Skin_Get", "Trial"), 1);
  EXPECT_EQ(Count(events, "Skin_Use", "Trial"), 1);
  EXPECT_EQ(Count(events, "Skin_End", nullptr), 0);
  EXPECT_NE(ReadFile(started + ".rects").find(kBoxText), std::string::npos) << "the home screen counts the trial down";

  // Five minutes on, a new launch picks the countdown up from the stored start.
  const std::string later = shots.File("later.png");
  RunResult mid = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:05:00", "--ads", "nofill",
                              "--input", InputFile(inputs.Path(), "guide.jsonl", {kGuide}), "--screenshot",
                              "visible:InternalStartPlayUIPanel/playButton+1:" + later, "--ui-rects", "--until", "seconds:4"});
  ASSERT_EQ(mid.exitCode, 0) << mid.err;
  EXPECT_NE(ReadFile(later + ".rects").find(kBoxText), std::string::npos);
  EXPECT_EQ(DumpPrefs(data.Path())["NewRoleOnTrialData_"], "1");

  // After the shipped ten minutes, the launch alone ends it, even with the guide still up.
  RunResult after = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:10:30", "--ads", "nofill",
                                "--until", "seconds:3"});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["NewRoleOnTrialData_"], "2");
  EXPECT_EQ(keys["SetSelectedRole_id"], "1");
  EXPECT_EQ(Count(Events(data.Path()), "Skin_End", nullptr), 1);
}

TEST(RoleTrial, AutoPlayClosesTheOfferAsAPlayerWouldAndPlaysOn) {
  TempDir data, inputs;
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", "2026-12-22T10:00:00", "--ads", "nofill",
                              "--autoplay", "--input", InputFile(inputs.Path(), "offer.jsonl", {kGuide, kBox}),
                              "--until", "results:1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(DumpPrefs(data.Path())["NewRoleOnTrialData_"], "1");
  EXPECT_FALSE(ResultLine(run.out).empty());
}

}  // namespace
}  // namespace trilane::e2e
