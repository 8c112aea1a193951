// Dying and reviving as a player meets it: a folder where three songs are finished (so the revive
// costs a video), a recorded input that lets the hearts run out, and the simulated advert
// provider filling or not. Checked through the RESULT line and the analytics log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/ads/AdCreative.h"
#include "platform/engine/render/TextureStore.h"
#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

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

// Whether a screenshot shows the bottom banner: its grey frame runs across the picture five
// pixels above the bottom edge.
bool BannerDrawn(const std::string& png) {
  std::string bytes = ReadFile(png);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string error;
  if (!engine::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h, rgba, error)) {
    ADD_FAILURE() << png << ": " << error;
    return false;
  }
  // A row 10 pixels above the bottom edge crosses the strip's card below its texts and buttons.
  const uint32_t card = ads::creative_colors::kCard;
  const uint8_t* row = rgba.data() + static_cast<size_t>(h - 11) * w * 4;
  int onCard = 0;
  for (int x = 0; x < w; ++x)
    onCard += row[4 * x] == (card >> 16 & 0xff) && row[4 * x + 1] == (card >> 8 & 0xff) && row[4 * x + 2] == (card & 0xff);
  return onCard > w / 2;
}

// The frame of the first event named `name` (with the given AdsType when not empty); -1 if none.
int FrameOf(const std::vector<nlohmann::json>& events, const std::string& name, const std::string& adsType) {
  for (const auto& e : events)
    if (e.value("event", "") == name && (adsType.empty() || e["properties"].value("AdsType", "") == adsType))
      return e.value("frame", -1);
  return -1;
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

TEST_F(Revive, TheBannerOfTheDeathAndContinueScreensIsGoneOnceTheNotesFallAgain) {
  // The same replay twice from the same folder: the first finds when the screens came, the second
  // takes pictures then.
  TempDir second;
  std::filesystem::copy(data_.Path(), second.Path(), std::filesystem::copy_options::recursive |
                                                         std::filesystem::copy_options::overwrite_existing);
  RunResult run = RunTrilane({"--headless", "--data-dir", data_.Path(), "--input", Script("revive_by_video.jsonl"),
                              "--ads", "fill", "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> events = Events(data_.Path());
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(std::min(events_, events.size())));
  const int deathPanel = FrameOf(events, "Ads_Banner", "AdRevive");
  const int revived = FrameOf(events, "Level_Revive", "");
  ASSERT_GT(deathPanel, 0);
  ASSERT_GT(revived, deathPanel);

  struct Shot {
    int frame;
    bool banner;
    const char* what;
  };
  const std::vector<Shot> shots{{deathPanel + 10, true, "the death panel"},
                                {revived + 10, true, "the home panel's continue state"},
                                {revived + 300, false, "notes falling after Play"},
                                {revived + 900, false, "notes falling"},
                                {revived + 1800, false, "notes falling"},
                                {revived + 3600, false, "notes falling"}};
  std::vector<std::string> args{"--headless", "--data-dir", second.Path(), "--input", Script("revive_by_video.jsonl"),
                                "--ads", "fill", "--until", "frames:" + std::to_string(shots.back().frame + 1)};
  for (const Shot& s : shots) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(s.frame) + ":" + second.File(std::to_string(s.frame) + ".png"));
  }
  run = RunTrilane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const Shot& s : shots)
    EXPECT_EQ(BannerDrawn(second.File(std::to_string(s.frame) + ".png")), s.banner) << s.what << ", frame " << s.frame;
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
