// Dying and reviving as a player meets it: a folder where three songs are finished (so the revive
// costs a video), a recorded input that lets the hearts run out, and the simulated advert
// provider filling or not. Checked through the RESULT line and the analytics log.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

std::string Script(const char* name) { return std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/" + name; }

// The names of the analytics events, in order.
std::vector<std::string> EventNames(const std::string& dataDir) {
  std::vector<std::string> names;
  for (const auto& e : Events(dataDir)) names.push_back(e.value("event", ""));
  return names;
}

// Indexes of `wanted` found one after another in `names`, or fewer when one is missing.
std::vector<std::string> InOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
  std::vector<std::string> found;
  auto at = names.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, names.end(), w);
    if (at == names.end()) break;
    found.push_back(w);
  }
  return found;
}

class Revive : public testing::Test {
 protected:
  void SetUp() override {
    RunResult warmUp = RunTrilane({"--headless", "--autoplay", "--data-dir", data_.Path(), "--until", "results:3"});
    ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
    events_ = Events(data_.Path()).size();
  }
  // The event names written after the warm-up.
  std::vector<std::string> NewEvents() {
    std::vector<std::string> all = EventNames(data_.Path());
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(events_, all.size())), all.end()};
  }

  TempDir data_;
  size_t events_ = 0;
};

TEST_F(Revive, AVideoWatchedToItsEndRevivesAndTheSongIsFinished) {
  RunResult run = RunTrilane({"--headless", "--data-dir", data_.Path(), "--input", Script("revive_by_video.jsonl"),
                              "--ads", "fill", "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto r = ResultLine(run.out);
  EXPECT_EQ(r["success"], "true") << run.out;
  EXPECT_GE(std::stoi(r["revives"]), 1);
  const std::vector<std::string> wanted{"Level_MIss", "Ads_Show", "Ads_Click", "Ads_Suc", "Ads_Return",
                                        "Level_Revive", "Level_Victory"};
  EXPECT_EQ(InOrder(NewEvents(), wanted), wanted);
}

TEST_F(Revive, WithoutAVideoThePlayerGivesUpAndStartsTheSongAgain) {
  RunResult run = RunTrilane({"--headless", "--data-dir", data_.Path(), "--input", Script("revive_no_video.jsonl"),
                              "--ads", "nofill", "--until", "frames:2700"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names = NewEvents();
  const std::vector<std::string> wanted{"Ads_Show", "Ads_Click", "Level_Fail", "Level_Start"};
  EXPECT_EQ(InOrder(names, wanted), wanted);
  for (const char* never : {"Ads_Suc", "Ads_Return", "Level_Revive"})
    EXPECT_EQ(std::count(names.begin(), names.end(), never), 0) << never;
  EXPECT_EQ(std::count(names.begin(), names.end(), "Level_Start"), 2) << "the song was started again";
}

}  // namespace
}  // namespace trilane::e2e
