// Every screen a player meets, drawn headless and held against the golden picture a person looked
// at: each row reaches its screen from a fresh data folder (warmed up by auto-play where the
// screen needs songs behind it), by auto-play or a recorded input, and takes the picture on a
// frame or once an object shows. On a mismatch the test writes what it got and a difference
// picture into the build folder and names the command that refreshes the golden pictures.
//
// TRILANE_GOLDEN_OUT=DIR makes every row write its picture to DIR/NAME.png instead of comparing,
// and the texts and buttons that overlap on it to DIR/NAME.overlaps (scripts/refresh-goldens.sh
// uses it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/e2e/GoldenPicture.h"
#include "tests/e2e/TrilaneRun.h"
#include "tests/support/ScreenOverlaps.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "2026-12-22T10:00:00";

// What the data folder holds before the screen's run.
enum class Folder {
  Fresh,            // a first launch
  GuideSongDone,    // the guide song played through once (later launches)
  ThreeSongsDone,   // three songs finished (a revive then costs a video)
  LoginWeekDone,    // the seven days of the first login week claimed on the seven days before, no song played
  FiveSongsDone,    // five results: the next home screen deals the card flip by itself
  GuideSongDoneEarlyLateOn,  // as GuideSongDone, with the early/late option on
};

struct Screen {
  const char* name;  // tests/e2e/golden/NAME.png
  Folder folder;
  bool damagedGuideSong;  // the guide song's chart cannot be read
  std::vector<std::string> args;  // the run's own flags
  std::string shot;   // --screenshot's FRAME, or visible:PATH[+S]
  std::string until;  // --until
};

// gtest names a row by its screen.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

std::string Data(const char* name) { return std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/" + name; }

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens{
      {"title_card", Folder::Fresh, false, {}, "20", "frames:40"},
      {"home_first_run", Folder::Fresh, false, {}, "visible:InternalStartPlayUIPanel/guideButton+1", "seconds:8"},
      {"home", Folder::GuideSongDone, false, {"--ads", "nofill"}, "visible:InternalStartPlayUIPanel/playButton+1",
       "seconds:8"},
      {"gold_panel", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("gold_panel.jsonl")},
       "visible:GoldUIPanel/goBG/getButton+0.5", "seconds:8"},
      {"login_claim", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("login_open.jsonl")},
       "visible:LoginRewardUIPanel/goBG/rewardButton+0.5", "seconds:8"},
      {"login_claimed", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("login_claimed.jsonl")},
       "visible:LoginRewardUIPanel/goBG/closeButton+0.5", "seconds:12"},
      {"login_week_two", Folder::LoginWeekDone, false, {"--ads", "nofill", "--input", Data("login_open_after_guide.jsonl")},
       "visible:LoginRewardUIPanel/goBG/rewardButton+0.5", "seconds:8"},
      {"daily_reward", Folder::FiveSongsDone, false, {"--ads", "nofill"}, "visible:DailyRewardUIPanel/goWindow+0.5",
       "seconds:8"},
      {"daily_reward_picked", Folder::FiveSongsDone, false, {"--ads", "nofill", "--input", Data("daily_reward_pick.jsonl")},
       "visible:DailyRewardUIPanel/closeButton+0.6", "seconds:8"},
      {"theme_shop", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("theme_shop.jsonl")},
       "visible:NewRoleUIPanel/closeButton+0.5", "seconds:8"},
      {"theme_shop_gold", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("theme_shop_gold.jsonl")},
       "visible:NewRoleUIPanel/goldUnlockButton+0.5", "seconds:8"},
      {"theme_shop_video", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("theme_shop_video.jsonl")},
       "visible:NewRoleUIPanel/adUnlockButton+0.5", "seconds:10"},
      {"advert_overlay", Folder::GuideSongDone, false, {"--ads", "fill"}, "visible:SimulatedAdOverlay+1", "seconds:8"},
      {"hud_mid_song", Folder::GuideSongDone, false, {"--ads", "nofill", "--autoplay"},
       "visible:InternalUIController/stopButton+14", "seconds:30"},
      {"pause", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("pause.jsonl")},
       "visible:StopUIPanel/resumrButton+0.5", "seconds:40"},
      {"death_video_offer", Folder::ThreeSongsDone, false, {"--ads", "fill", "--input", Data("revive_by_video.jsonl")},
       "visible:DeathUIPanel/continueButton+0.2", "seconds:120"},
      {"death_free_offer", Folder::Fresh, false, {"--input", Data("guide_then_play.jsonl")},
       "visible:DeathUIPanel/goGuideButton+0.3", "seconds:120"},
      {"coin_shower", Folder::GuideSongDone, false, {"--ads", "nofill", "--autoplay"},
       "visible:InternalUIController/goHappyGold+0.8", "seconds:70"},
      {"results_count_up", Folder::GuideSongDone, false, {"--ads", "nofill", "--autoplay"},
       "visible:SettlementUIPanel/ad_Button+0.4", "seconds:70"},
      {"results_reward", Folder::GuideSongDone, false, {"--ads", "nofill", "--autoplay"},
       "visible:SettlementUIPanel/noThanksButton+1", "seconds:75"},
      {"song_offer", Folder::GuideSongDone, false, {"--ads", "nofill", "--autoplay"},
       "visible:NewSkinUIPanel/goWindow/adButton+0.3", "seconds:80"},
      {"song_offer_full", Folder::GuideSongDone, false, {"--ads", "fill", "--autoplay", "--input", Data("song_offer_full.jsonl")},
       "visible:NewSkinUIPanel/goWindow/unLock+0.3", "seconds:420"},
      {"song_list", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+0.5", "seconds:8"},
      {"song_list_events", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list_tab1.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+1.2", "seconds:8"},
      {"song_list_hot", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list_tab2.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+1.2", "seconds:8"},
      {"song_list_new", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list_tab3.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+1.2", "seconds:8"},
      {"song_list_gold_tip", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list_gold_tip.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+2.5", "seconds:12"},
      {"hud_late_hit", Folder::GuideSongDoneEarlyLateOn, false, {"--ads", "nofill", "--input", Data("late_hit.jsonl")},
       "visible:InternalUIController/earlyLate+0.1", "seconds:10"},
      {"calibration_first", Folder::Fresh, false, {"--calibrate"},
       "visible:AudioCalibrationUIPanel/calibrationWindow/startButton+0.5", "seconds:8"},
      {"calibration_collecting", Folder::Fresh, false, {"--calibrate", "--input", Data("calibration_late.jsonl")},
       "visible:AudioCalibrationUIPanel/calibrationWindow/stopButton+3.7", "seconds:12"},
      {"calibration_consistent", Folder::Fresh, false, {"--calibrate", "--input", Data("calibration_late.jsonl")},
       "visible:AudioCalibrationUIPanel/calibrationWindow/saveButton+0.2", "seconds:14"},
      {"calibration_scattered", Folder::Fresh, false, {"--calibrate", "--input", Data("calibration_scattered.jsonl")},
       "visible:AudioCalibrationUIPanel/calibrationWindow/retryButton+0.2", "seconds:14"},
      {"song_list_preview", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("song_list_preview.jsonl")},
       "visible:NewMusicListUIPanel/hideButton+3", "seconds:12"},
      {"role_trial_offer", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("role_trial_offer.jsonl")},
       "visible:NewRoleOnTrialUIPanel/goTrialWindow/closeButton+0.5", "seconds:8"},
      {"home_role_trial", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("role_trial_start.jsonl")},
       "visible:NewRoleOnTrialUIPanel/goTrialWindow/closeButton+2", "seconds:8"},
      {"roles_panel", Folder::GuideSongDone, false, {"--ads", "nofill", "--input", Data("roles_panel.jsonl")},
       "visible:RolesUIPanel/goRoleWindow/closeButton+0.5", "seconds:8"},
      {"loading", Folder::Fresh, false, {}, "visible:LoadingUIPanel+0.1", "seconds:3"},
      {"loading_failed", Folder::Fresh, true, {"--input", Data("guide_then_play.jsonl")},
       "visible:LoadingUIPanel/retryButton+0.3", "seconds:20"},
  };
  return screens;
}

// The build's content, with the guide song's chart spoiled when asked.
class Content {
 public:
  explicit Content(bool damagedGuideSong) {
    if (!damagedGuideSong) return;
    copy_ = std::make_unique<TempDir>();
    fs::copy(std::string(TRILANE_BUILD_DIR) + "/content", copy_->Path(), fs::copy_options::recursive);
    std::ofstream(copy_->File("Assets/_Resources/Level/FirstSteps.asset"), std::ios::binary | std::ios::trunc)
        << "not a chart";
  }
  std::vector<std::string> Args() const {
    return copy_ ? std::vector<std::string>{"--content", copy_->Path()} : std::vector<std::string>{};
  }

 private:
  std::unique_ptr<TempDir> copy_;
};

// Fills a fresh folder as the screen needs; false with the run's log on failure.
bool WarmUp(Folder folder, const std::string& dataDir, std::string& log) {
  if (folder == Folder::Fresh) return true;
  if (folder == Folder::LoginWeekDone) {
    for (int day = 15; day <= 21; ++day) {
      RunResult claim = RunTrilane({"--headless", "--data-dir", dataDir, "--now", "2026-12-" + std::to_string(day) + "T10:00:00",
                                    "--ads", "nofill", "--input", Data("login_claim_day.jsonl"), "--until", "seconds:12"});
      log = claim.err;
      if (claim.exitCode != 0) return false;
    }
    return true;
  }
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", dataDir, "--now", kNow, "--until",
                              folder == Folder::ThreeSongsDone  ? "results:3"
                              : folder == Folder::FiveSongsDone ? "results:5"
                                                                : "results:1"});
  log = run.err;
  if (run.exitCode != 0) return false;
  // The warm-up stops on its last results screen. Where it never reached the home screen, the
  // login reward would open by itself over the screen under test: it is marked as shown today.
  if (folder == Folder::GuideSongDone || folder == Folder::GuideSongDoneEarlyLateOn)
    MarkLoginShownOn(dataDir, "2026_12_22");
  if (folder == Folder::GuideSongDoneEarlyLateOn) {
    engine::PlayerPrefs prefs(dataDir, {});
    prefs.SetInt("EarlyLateShown_", 1);
  }
  return true;
}

// "a / b" for each pair of the texts and buttons a screenshot's rectangles file lists that overlap by
// more than a pixel across and down, each by its path below the panel root, by the screen tests'
// one rule (tests/support/ScreenOverlaps.h); false when the file is missing or lists nothing.
bool Overlaps(const std::string& rectsFile, std::vector<std::string>& out, std::string& error) {
  std::vector<test_support::SeenLine> seen;
  if (!test_support::ReadSeenLines(rectsFile, seen, error)) return false;
  out.clear();
  for (const auto& [a, b] : test_support::OverlappingPairs(seen, 1, 540, 960))
    out.push_back(test_support::ShortPath(seen[a].path) + " / " + test_support::ShortPath(seen[b].path));
  return true;
}

class GoldenScreen : public testing::TestWithParam<Screen> {};

TEST_P(GoldenScreen, LooksAsItsGoldenPicture) {
  const Screen& screen = GetParam();
  TempDir data, shots;
  std::string log;
  ASSERT_TRUE(WarmUp(screen.folder, data.Path(), log)) << log;
  const Content content(screen.damagedGuideSong);
  const std::string shot = shots.File(std::string(screen.name) + ".png");
  std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--now", kNow, "--seed", "1"};
  for (const std::string& a : content.Args()) args.push_back(a);
  for (const std::string& a : screen.args) args.push_back(a);
  args.insert(args.end(), {"--until", screen.until, "--ui-rects", "--screenshot", screen.shot + ":" + shot});
  RunResult run = RunTrilane(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The log says the picture was written, and the run stopped where it was told.
  const bool onAFrame = screen.shot.rfind("visible:", 0) != 0;
  EXPECT_NE(run.err.find("Screenshot of frame " + (onAFrame ? screen.shot + " written" : std::string())),
            std::string::npos)
      << run.err;
  if (screen.until.rfind("frames:", 0) == 0) {
    EXPECT_NE(run.err.find("Run ended after " + screen.until.substr(7) + " frames"), std::string::npos);
  }

  Picture got, golden;
  std::string error;
  ASSERT_TRUE(LoadPicture(shot, got, error)) << error;
  // Nothing a player reads or presses on the screen lies on anything else they read or press. A
  // refresh takes the pictures all the same and only names the overlaps.
  std::vector<std::string> overlaps;
  ASSERT_TRUE(Overlaps(shot + ".rects", overlaps, error)) << error;
  if (const char* out = std::getenv("TRILANE_GOLDEN_OUT"); out && *out) {
    fs::copy_file(shot, fs::path(out) / (std::string(screen.name) + ".png"), fs::copy_options::overwrite_existing);
    if (!overlaps.empty()) {
      std::ofstream note(fs::path(out) / (std::string(screen.name) + ".overlaps"));
      for (const std::string& pair : overlaps) note << screen.name << ": " << pair << "\n";
    }
    return;
  }
  EXPECT_EQ(overlaps, std::vector<std::string>{}) << "texts and buttons overlap";
  const std::string goldenPath = std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/golden/" + screen.name + ".png";
  const std::string refresh = "if the change is meant, run scripts/refresh-goldens.sh and look at the pictures it writes";
  ASSERT_TRUE(LoadPicture(goldenPath, golden, error)) << error << "; " << refresh;
  const PictureComparison cmp = ComparePictures(golden, got);
  if (cmp.Matches()) return;
  const fs::path failures = fs::path(TRILANE_BUILD_DIR) / "golden-failures";
  fs::create_directories(failures);
  const std::string keep = (failures / (std::string(screen.name) + ".got.png")).string();
  const std::string diff = (failures / (std::string(screen.name) + ".diff.png")).string();
  fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
  const bool diffWritten = WriteDifferencePicture(golden, got, diff);
  if (!cmp.sameSize) {
    ADD_FAILURE() << screen.name << ": the picture is " << got.width << "x" << got.height << ", the golden one "
                  << golden.width << "x" << golden.height << "; got " << keep << "; " << refresh;
  } else {
    ADD_FAILURE() << screen.name << ": " << cmp.strayPixels << " pixels differ by more than " << kChannelSlack
                  << " (at most " << kMaxStrayPixels << " may), by up to " << cmp.largestDifference << "; got " << keep
                  << (diffWritten ? ", differences in red in " + diff : std::string()) << "; " << refresh;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GoldenScreen, testing::ValuesIn(Screens()),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// The frame of the log's "Screenshot of frame N", or of "Run ended after N frames"; -1 if none.
int LoggedFrame(const std::string& log, const std::string& before) {
  size_t at = log.find(before);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + before.size());
}

// A picture taken once an object shows comes on the frame after the one it first showed on, or
// S seconds of run time later; one whose object never shows fails the run and says so.
TEST(Screenshot, WaitsForItsObject) {
  const std::string guide = "InternalStartPlayUIPanel/guideButton";
  TempDir data;
  RunResult shown = RunTrilane({"--headless", "--data-dir", data.Path(), "--now", kNow, "--until", "visible:" + guide});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const int first = LoggedFrame(shown.err, "Run ended after ");
  ASSERT_GT(first, 0) << shown.err;

  for (const auto& [delay, frames] : std::vector<std::pair<std::string, int>>{{"", 1}, {"+0.5", 30}}) {
    TempDir again;
    RunResult run = RunTrilane({"--headless", "--data-dir", again.Path(), "--now", kNow, "--until", "seconds:8",
                                "--screenshot", "visible:" + guide + delay + ":" + again.File("shot.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LoggedFrame(run.err, "Screenshot of frame "), first + frames) << "delay " << delay;
    Picture shot;
    std::string error;
    EXPECT_TRUE(LoadPicture(again.File("shot.png"), shot, error)) << error;
  }

  TempDir never;
  RunResult run = RunTrilane({"--headless", "--data-dir", never.Path(), "--now", kNow, "--until", "seconds:2",
                              "--screenshot", "visible:InternalStartPlayUIPanel/noSuchButton:" + never.File("shot.png")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Run ended before InternalStartPlayUIPanel/noSuchButton showed; the screenshot"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(never.File("shot.png")));
}

TEST(Program, BadArgumentsAndLogFile) {
  RunResult bad = RunTrilane({"--until", "forever"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--until wants"), std::string::npos) << bad.err;

  TempDir data;
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--until", "frames:3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(data.Path() + "/trilane.log").find("Run ended after 3 frames"), std::string::npos);
}

}  // namespace
}  // namespace trilane::e2e
