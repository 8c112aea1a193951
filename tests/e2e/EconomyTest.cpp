// The economy as a player meets it, with the clock fixed: a theme bought in the shop (stored,
// reported, and the next song played in it), and the results screen's song offer filled by videos
// over three victories until its unlock makes the offered song the next one played.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/e2e/GoldenPicture.h"
#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

constexpr const char* kNow = "2026-12-22T10:00:00";

std::string InputFile(const TempDir& folder, const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = folder.File(name);
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
  return path;
}

std::string Tap(const std::string& path, double delay) {
  return "{\"after\": \"" + path + "\", \"delay\": " + std::to_string(delay) + ", \"tap\": \"" + path + "\"}";
}

// The mean colour of the screen's left edge beside the lanes, where the level's background shows.
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean BackgroundBeside(const Picture& p) {
  Mean m;
  int n = 0;
  for (int y = 120; y < 520; ++y)
    for (int x = 0; x < 70; ++x) {
      const uint8_t* px = &p.rgba[size_t((y * p.width + x) * 4)];
      m.r += px[0];
      m.g += px[1];
      m.b += px[2];
      ++n;
    }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

// A first launch with 2500 gold: the shop is opened, turned to the gold theme, which is bought
// (or not), and the song is played for a few seconds.
struct ShopRun {
  RunResult run;
  Picture inPlay;
};
ShopRun PlayAfterTheShop(const TempDir& data, const TempDir& files, bool buy) {
  {
    engine::PlayerPrefs prefs(data.Path(), {});
    prefs.SetInt("PlayerGold", 2500);
    EXPECT_TRUE(prefs.Commit());
  }
  std::vector<std::string> lines = {
      R"({"after": "InternalStartPlayUIPanel/guideButton", "tap": "InternalStartPlayUIPanel/guideButton"})",
      Tap("InternalStartPlayUIPanel/shopButton", 0.5), Tap("NewRoleUIPanel/nextButton", 0.3)};
  if (buy) lines.push_back(Tap("NewRoleUIPanel/goldUnlockButton", 0.3));
  lines.push_back(Tap("NewRoleUIPanel/closeButton", 0.5));
  lines.push_back(Tap("InternalStartPlayUIPanel/playButton", 0.5));
  const std::string shot = files.File(buy ? "bought.png" : "kept.png");
  ShopRun out;
  out.run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", kNow, "--seed", "1", "--ads", "nofill",
                        "--input", InputFile(files, buy ? "buy.jsonl" : "keep.jsonl", lines), "--screenshot",
                        "visible:InternalUIController/progressScoreUIPanel+4:" + shot, "--until", "seconds:30"});
  std::string error;
  EXPECT_TRUE(LoadPicture(shot, out.inPlay, error)) << error;
  return out;
}

TEST(Economy, AGoldThemeBoughtInTheShopIsStoredReportedAndWornByTheNextSong) {
  TempDir bought, kept, files;
  ShopRun buy = PlayAfterTheShop(bought, files, true);
  ASSERT_EQ(buy.run.exitCode, 0) << buy.run.err;
  auto keys = DumpPrefs(bought.Path());
  EXPECT_EQ(keys["NewThemeUnlock_1"], "1");
  EXPECT_EQ(keys["PlayerGold"], "500");  // the shipped price is 2000
  EXPECT_EQ(keys["PlayerDefaultTheme_"], "1");
  const auto events = Events(bought.Path());
  const auto used = EventsNamed(events, "Scene_Use");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["properties"].value("Scene", -1), 3);  // theme 1 is scene 3
  const auto got = EventsNamed(events, "Scene_Get");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["properties"].value("CType", ""), "Diamond");
  const auto spent = EventsNamed(events, "Coins_Use");
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0]["properties"].value("CoinNum", -1), 2000);
  EXPECT_EQ(spent[0]["properties"].value("CoinAll", -1), 500);

  // The same song without the purchase wears the default theme; the bought one shows its own.
  ShopRun keep = PlayAfterTheShop(kept, files, false);
  ASSERT_EQ(keep.run.exitCode, 0) << keep.run.err;
  EXPECT_EQ(DumpPrefs(kept.Path())["PlayerGold"], "2500");
  const Mean ember = BackgroundBeside(buy.inPlay), lagoon = BackgroundBeside(keep.inPlay);
  EXPECT_GT(ember.r - ember.b, lagoon.r - lagoon.b + 20)
      << "ember " << ember.r << "," << ember.g << "," << ember.b << " lagoon " << lagoon.r << "," << lagoon.g << ","
      << lagoon.b;
}

TEST(Economy, AVideoThemeUnlocksAtItsThirdVideoAndIsWornAtOnce) {
  TempDir data, files;
  const std::string closeAd = R"({"after": "SimulatedAdOverlay/closeButton", "timeout": 40, "tap": "SimulatedAdOverlay/closeButton"})";
  std::vector<std::string> lines = {
      R"({"after": "InternalStartPlayUIPanel/guideButton", "tap": "InternalStartPlayUIPanel/guideButton"})",
      Tap("InternalStartPlayUIPanel/shopButton", 0.5), Tap("NewRoleUIPanel/nextButton", 0.3),
      R"({"after": "NewRoleUIPanel/goldUnlockButton", "delay": 0.3, "tap": "NewRoleUIPanel/nextButton"})"};
  for (int i = 0; i < 3; ++i) lines.insert(lines.end(), {Tap("NewRoleUIPanel/adUnlockButton", 0.3), closeAd});
  lines.push_back(Tap("NewRoleUIPanel/closeButton", 0.5));
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", kNow, "--seed", "1", "--ads", "fill",
                              "--input", InputFile(files, "videos.jsonl", lines), "--until", "seconds:120"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["NewThemeUnlockNumber_2"], "3");
  EXPECT_EQ(keys["NewThemeUnlock_2"], "1");
  EXPECT_EQ(keys["PlayerDefaultTheme_"], "2");
  const auto events = Events(data.Path());
  const auto got = EventsNamed(events, "Scene_Get");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["properties"].value("CType", ""), "AD");
  EXPECT_EQ(got[0]["properties"].value("Scene", -1), 2);  // theme 2 is scene 2
  int clicks = 0;
  for (const auto& e : EventsNamed(events, "Ads_Click")) clicks += e["properties"].value("AdsType", "") == "AdSceneStore";
  EXPECT_EQ(clicks, 3);
}

// Auto-played victories with the videos a player would watch: the first offer (20 %) and its
// video (40 %), the second offer (60 %) and its video (80 %), the third offer at 100 % and the
// unlock video. The song that follows is the offered one.
TEST(Economy, TheResultsSongOfferFillsByOffersAndVideosAndItsUnlockPlaysTheSongNext) {
  TempDir data, files;
  const std::string ad = "NewSkinUIPanel/goWindow/adButton";
  const std::string closeAd = R"({"after": "SimulatedAdOverlay/closeButton", "timeout": 40, "tap": "SimulatedAdOverlay/closeButton"})";
  // The results' plain reward of the next song, so that the next offer's button is not taken for
  // this one's while the video comes up.
  const std::string nextResults = R"({"after": "SettlementUIPanel/noThanksButton", "timeout": 300, "tap": "SettlementUIPanel/noThanksButton"})";
  const std::vector<std::string> lines = {
      R"({"after": "NewSkinUIPanel/goWindow/adButton", "timeout": 300, "tap": "NewSkinUIPanel/goWindow/adButton"})",
      closeAd, nextResults, Tap(ad, 0.1), closeAd, nextResults,
      R"({"after": "NewSkinUIPanel/goWindow/unLock", "timeout": 300, "tap": "NewSkinUIPanel/goWindow/unLock"})", closeAd};
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", kNow, "--seed", "1", "--autoplay",
                              "--ads", "fill", "--input", InputFile(files, "offer.jsonl", lines), "--until", "results:4"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto keys = DumpPrefs(data.Path());
  EXPECT_EQ(keys["SettlementMusicUnlockNumber_GlassGarden"], "5");
  EXPECT_EQ(keys["MusicUnlock_GlassGarden"], "1");
  const auto unlocks = EventsNamed(Events(data.Path()), "Unclock_Suc");
  bool ticket = false;
  for (const auto& e : unlocks)
    ticket = ticket || (e["properties"].value("Name", "") == "GlassGarden" && e["properties"].value("CType", "") == "Ticket");
  EXPECT_TRUE(ticket) << "the offer's unlock is reported";
  size_t at = 0;
  std::vector<std::string> songs;
  for (int i = 0; i < 4; ++i) {
    at = run.out.find("RESULT ", at);
    ASSERT_NE(at, std::string::npos) << run.out;
    songs.push_back(ResultLine(run.out, at)["song"]);
    ++at;
  }
  EXPECT_EQ(songs.back(), "GlassGarden") << "the unlocked song is played next";
}

}  // namespace
}  // namespace trilane::e2e
