// The results panel's announcements (the "result" mark and the RESULT line of headless runs), its
// stored outcome, milestones and reward, and the auto-pilot that presses Play and takes the plain
// reward as a player would.
#include <gtest/gtest.h>

#include <string>

#include "app/ResultPrinter.h"
#include "game/play/LevelRun.h"
#include "game/startup/GameBoot.h"
#include "game/startup/Launch.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StarCrownShowAnimator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

TEST(ResultLine, SaysEveryFieldInItsPlace) {
  ResultPrinter::LineData d{"Neon_Run", 12345, 80, 15, 3, 42, 0.98765f, true, 1};
  EXPECT_EQ(ResultPrinter::Line(d),
            "RESULT song=Neon_Run score=12345 perfect=80 great=15 miss=3 maxCombo=42 progress=0.988 success=true "
            "revives=1");
  d.progress = 1.5f;
  d.success = false;
  EXPECT_NE(ResultPrinter::Line(d).find("progress=1.000 success=false"), std::string::npos);
}

// A level run with no play behind it: its record is kept and its results are sent by hand.
class HandRun : public test_support::StandInRun {
 public:
  // Sends the record as it stands at the call, so a test judges its hits first; the counts in the
  // printed line come from this record and not from the GameData.
  void Finish(const GameData& data) { finished.Emit(RunResult{"", data, record, false}); }
};

// The fixture makes the panels but no store: a test that reads stored values calls MakeStore
// itself before its first Show.
class Results : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = MakeRoot();
    hud_ = root_->GetInternalUIController();
    hud_->Init(nullptr);
    results_ = root_->GetSettlementUIPanel();
    ASSERT_NE(results_, nullptr);
  }
  InternalUIRootUIPanel* root_ = nullptr;
  InternalUIController* hud_ = nullptr;
  SettlementUIPanel* results_ = nullptr;
};

TEST_F(Results, EachOpeningMarksResultAndAHeadlessRunPrintsOneLine) {
  GameBootSettings settings;
  settings.contentRoot = std::string(TRILANE_SOURCE_DIR) + "/content";
  settings.dataDir = folder_.File("boot");
  settings.headless = true;
  GameBoot boot(*engine_, settings);
  HandRun hand;
  // From here the root listens to this run, so Finish alone opens the results and clears the HUD;
  // the test never calls Show.
  root_->FollowRun(&hand);
  ResultPrinter printer(settings.headless);

  // Two Prefects in a row give the maxCombo of 2 in the expected line. The Great after them does
  // not raise it to 3.
  for (ComboType c : {ComboType::Prefect, ComboType::Prefect, ComboType::Great, ComboType::Miss}) hand.record.Judge(c);
  GameData run;
  run.Score = 300;
  run.Progress = 1;
  run.IsSuccess = true;
  // Capturing starts after the boot and the printer are set up, so their output cannot mix with
  // the result. Comparing the whole text also proves that a single line was printed.
  testing::internal::CaptureStdout();
  hand.Finish(run);
  std::string first = testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine_->MarkCount("result"), 1);
  EXPECT_EQ(first, "RESULT song= score=300 perfect=2 great=1 miss=1 maxCombo=2 progress=1.000 success=true revives=0\n");
  EXPECT_TRUE(results_->gameObject()->activeSelf());
  EXPECT_FALSE(hud_->gameObject()->activeSelf()) << "the HUD is cleared away";

  // Hidden first, so that the second result is an opening of its own. The record is not reset,
  // which is why the same line is expected again while the mark count goes from 1 to 2.
  results_->Hide();
  testing::internal::CaptureStdout();
  hand.Finish(run);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), first);
  EXPECT_EQ(engine_->MarkCount("result"), 2);
}

// A run whose hits were steadily late offers to correct the audio offset by their mean; one that
// was on time or scattered offers nothing.
TEST_F(Results, SteadilyLateHitsOfferAnOffsetCorrection) {
  GameCacheData* cache = MakeStore();
  cache->settings().AudioOffsetMs(10);
  // Show takes a GameData and no run, so the panel has to find these hits through the run that is
  // alive at that moment; this object must exist before Show.
  HandRun hand;
  hand.record.hitOffsetsMs.assign(20, 0.0);
  // The remainder runs through 0 to 4 four times, so the offsets average exactly 24 ms. Added to
  // the stored offset of 10, that gives the 34 ms the button proposes.
  for (size_t i = 0; i < 20; ++i) hand.record.hitOffsetsMs[i] = 24.0 + static_cast<double>(i % 5) - 2.0;  // 22..26
  results_->Show(GameData{});
  ASSERT_TRUE(results_->offsetButton->gameObject()->activeSelf());
  EXPECT_EQ(results_->offsetButtonText->text, "Your taps ran 24 ms late: set the audio offset to 34 ms");
  EXPECT_EQ(cache->settings().AudioOffsetMs(), 10) << "nothing changes until the player takes it";
  results_->offsetButton->onClick.Invoke();
  EXPECT_EQ(cache->settings().AudioOffsetMs(), 34);
  EXPECT_FALSE(results_->offsetButton->gameObject()->activeSelf());

  results_->Hide();
  // These hits are perfectly steady too, but their mean is 1 ms: steadiness alone does not bring
  // the offer, the mean has to be large enough as well.
  for (double& offset : hand.record.hitOffsetsMs) offset = 1.0;
  results_->Show(GameData{});
  EXPECT_FALSE(results_->offsetButton->gameObject()->activeSelf()) << "on time: nothing to offer";
}

// No ResultPrinter exists in this test, so the mark comes from opening the panel and does not
// depend on the printed line.
TEST_F(Results, OutsideAHeadlessRunNothingIsPrintedButTheMarkStays) {
  testing::internal::CaptureStdout();
  results_->Show(GameData{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(engine_->MarkCount("result"), 1);
}

// The negative count is taken as 0 before this result adds one, which gives 1; adding one to -4
// directly would give -3.
TEST_F(Results, ADamagedResultCountIsCountedFromZero) {
  GameCacheData* cache = MakeStore();
  cache->PlayLevelNumber(-4);
  results_->Show(GameData{});
  EXPECT_EQ(cache->PlayLevelNumber(), 1) << "the home screen would read Lv.-3";
}

TEST_F(Results, TheOutcomeIsStoredAtOnceAndThePlainRewardIsPaidOnce) {
  GameCacheData* cache = MakeStore();
  GameData run;
  run.Score = 900;
  run.Coin = 37;
  run.Progress = 0.7f;  // two milestones
  results_->Show(run);
  // Read after Show and still the song just played: the choice of the next song goes to a field of
  // its own and does not move this id.
  const std::string song = cache->PlayerPlayMusicID();
  EXPECT_EQ(cache->GetMaxScore(song), 900);
  EXPECT_TRUE(results_->isNewBest);
  EXPECT_EQ(cache->GetNormalPatternStar(song), 2);
  EXPECT_EQ(cache->GetMusicStarCrownCount(song), 2);
  EXPECT_EQ(cache->PlayLevelNumber(), 1);
  EXPECT_FALSE(cache->nextPlayMusicInfoItemID.empty()) << "the next song is chosen when the results open";
  // The run's 37 coins plus the base of 100.
  EXPECT_EQ(results_->PlainReward(), 137);
  EXPECT_FALSE(results_->goBest->activeSelf()) << "the new best shows when the count-up ends";

  int before = cache->PlayerGold();
  // Invoke reaches the handler even though the button is hidden, so the refusal has to come from
  // the panel's own check.
  results_->noThanksButton->onClick.Invoke();
  EXPECT_EQ(cache->PlayerGold(), before) << "no plain reward within the first second (the button is hidden)";
  // 100 frames at 60 a second are about 1.67 s: past the second in which the plain reward is
  // refused, and long enough for the count-up to end and both milestones to show.
  Frames(100, 1.0 / 60);
  EXPECT_TRUE(results_->goBest->activeSelf());
  EXPECT_EQ(results_->scoreText->text, "900");
  EXPECT_EQ(results_->revealedCount(), 2);
  ASSERT_TRUE(results_->noThanksButton->gameObject()->activeInHierarchy());
  results_->noThanksButton->onClick.Invoke();
  // Neither a second press nor the video button may pay again: after all three calls the gold has
  // risen by 137 once.
  results_->noThanksButton->onClick.Invoke();
  results_->Ad_ButtonClcik();
  EXPECT_EQ(cache->PlayerGold(), before + 137);
  EXPECT_TRUE(results_->needleRunning()) << "the plain reward leaves the needle swinging";
}

TEST_F(Results, TheNeedlePicksTheMultiplierAndTheVideoPaysItOnlyOnItsReward) {
  // The positions sit in pairs on both sides of each change of multiplier. The zones are not
  // mirror images, so both halves are listed: x4 starts at -230 on the left but lasts through 232
  // on the right, and x3 starts at -351 but lasts through 354.
  const std::pair<float, int> needle[] = {{-400, 2}, {-352, 2}, {-351, 3}, {-231, 3}, {-230, 4}, {-81, 4}, {-80, 5},
                                          {-10, 5},  {80, 5},   {81, 4},   {232, 4},  {233, 3},  {354, 3}, {355, 2},
                                          {400, 2}};
  for (auto [p, m] : needle) EXPECT_EQ(SettlementUIPanel::MultipleAt(p), m) << p;

  GameCacheData* cache = MakeStore();
  GameData run;
  run.Coin = 37;
  run.Progress = 1;
  results_->Show(run);
  results_->Ad_ButtonClcik();  // no advert controller here: the hint flashes, the needle goes on
  EXPECT_TRUE(results_->goNewTips->activeSelf());
  EXPECT_TRUE(results_->needleRunning());
  // Puts the needle at a known place in the x5 zone instead of where its swing happens to be: (37
  // + 100) * 5 = 685.
  results_->SetNeedle(-10);
  EXPECT_EQ(results_->multipleText->text, "x5");
  EXPECT_EQ(results_->playGoldText->text, "685");
  int before = cache->PlayerGold();
  // The first call pays and closes the reward for good. The repeat and the plain reward after it
  // add nothing, so the gold rises by 685 and not by 1370 or 822.
  results_->PlayVideoAdRewards();
  results_->PlayVideoAdRewards();
  results_->NoThanksButtonClick();
  EXPECT_EQ(cache->PlayerGold(), before + 685);
  EXPECT_EQ(results_->paidCoins, 685);
}

TEST_F(Results, BehindAnInterstitialTheResultIsStoredAtOnceAndPresentedWhenItHasGone) {
  GameCacheData* cache = MakeStore();
  GameData run;
  run.Score = 500;
  run.Progress = 1;
  // The hold has to be set before Show, which then stores the score and marks the result but
  // starts nothing the player can see.
  results_->HoldPresentation();
  results_->Show(run);
  EXPECT_EQ(cache->GetMaxScore(cache->PlayerPlayMusicID()), 500) << "stored before anything is seen";
  EXPECT_EQ(engine_->MarkCount("result"), 1);
  // Three seconds, longer than the two that suffice after Present below, so it is the hold that
  // keeps the score at 0 and not a slow count-up.
  Frames(180, 1.0 / 60);
  EXPECT_EQ(results_->scoreText->text, "0");
  EXPECT_EQ(results_->revealedCount(), 0);
  EXPECT_FALSE(results_->needleRunning());
  EXPECT_FALSE(results_->noThanksButton->gameObject()->activeSelf());
  results_->Present();
  Frames(120, 1.0 / 60);
  EXPECT_EQ(results_->scoreText->text, "500");
  EXPECT_EQ(results_->revealedCount(), 3);
  EXPECT_TRUE(results_->needleRunning());
  EXPECT_TRUE(results_->noThanksButton->gameObject()->activeSelf());

  // When no interstitial shows, its flow ends before the results open: they present at once.
  results_->Hide();
  // Present releases the hold even though no result is open yet, so the Show that follows starts
  // the count-up by itself. A hold left standing would keep the score at 0.
  results_->HoldPresentation();
  results_->Present();
  results_->Show(run);
  Frames(120, 1.0 / 60);
  EXPECT_EQ(results_->scoreText->text, "500");
}

TEST_F(Results, MilestoneRowsByProgressAndEndlessCycles) {
  struct Case {
    float progress;
    bool endless;
    int cycles;
    int stored;    // milestones stored for the song
    int row;       // 0 stars, 1 crowns, 2 trophies
    int revealed;  // icons revealed in that row
    bool victoryEffect;
  };
  // An endless run stores three milestones for each counted cycle plus those of its progress: 0.4
  // after one cycle gives 3 + 1 = 4, and 0.7 after five gives 2 * 3 + 2 = 8. The counted cycles
  // also pick the row, and the progress alone decides how many icons it reveals.
  const Case cases[] = {
      {0.1f, false, 0, 0, 0, 0, false},  // nothing earned: the star row, empty
      {1.0f, false, 0, 3, 0, 3, true},
      {0.4f, true, 1, 4, 1, 1, true},
      {0.7f, true, 2, 8, 2, 2, true},   // two cycles and two milestones: two trophies
      {0.7f, true, 5, 8, 2, 2, true},   // at most two cycles count
  };
  GameCacheData* cache = MakeStore();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress << " cycles " << c.cycles);
    const std::string song = "Song" + std::to_string(++n);  // a fresh song: milestones only rise
    cache->SetPlayMusic(song);
    GameData run;
    run.Progress = c.progress;
    run.IsIfiniteMode = c.endless;
    run.IfiniteCount = c.cycles;
    results_->Show(run);
    Frames(120, 1.0 / 60);
    EXPECT_EQ(cache->GetMusicStarCrownCount(song), c.stored);
    // The song's total and the count of the pattern played must agree; endless and normal play
    // keep separate counts.
    EXPECT_EQ((c.endless ? cache->GetEndlessPatternStar(song) : cache->GetNormalPatternStar(song)), c.stored);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(results_->allGoStar[r]->activeSelf(), r == c.row) << r;
    EXPECT_EQ(results_->revealedCount(), c.revealed);
    int lit = 0;
    // The icons lie in one flat list, three to a row, so the trophies of row 2 are entries 6 to 8.
    for (int i = 0; i < 3; ++i) lit += results_->goStarList[c.row * 3 + i]->isShownLit();
    EXPECT_EQ(lit, c.revealed);
    EXPECT_EQ(results_->goVictoryParticle->activeSelf(), c.victoryEffect);
    results_->Hide();
  }
}

class AutoPilot : public Results {};

TEST_F(AutoPilot, PressesPlayWhenTheHomePanelShows) {
  InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
  ASSERT_TRUE(home->gameObject()->activeInHierarchy());
  auto* pilot = root_->gameObject()->AddComponent<UIAutoPilot>();
  Frames(120, 1.0 / 60);
  // Play must be pressed exactly once, while the pilot's own count has just a lower bound, which
  // leaves room for other buttons on the way.
  EXPECT_EQ(home->playPressCount(), 1);
  EXPECT_GE(pilot->pressCount(), 1);
  EXPECT_FALSE(home->gameObject()->activeSelf()) << "play started: the home panel is gone";
  int presses = pilot->pressCount();
  Frames(120, 1.0 / 60);
  EXPECT_EQ(pilot->pressCount(), presses) << "nothing left to press";
}

TEST_F(AutoPilot, TheLaunchObjectBringsItOnlyToAnAutoplayRun) {
  // No frame runs between adding Launch and looking for the pilot, so it has to be attached as
  // soon as the component is added.
  auto launchHasPilot = [&] {
    engine::GameObject* launch = engine::GameObject::Create("Launch", nullptr);
    launch->AddComponent<Launch>();
    return launch->GetComponent<UIAutoPilot>() != nullptr;
  };
  EXPECT_FALSE(launchHasPilot());
  GameBootSettings settings;
  settings.contentRoot = std::string(TRILANE_SOURCE_DIR) + "/content";
  settings.dataDir = folder_.File("boot");
  settings.autoplay = true;
  // The lambda passes no settings, so autoplay reaches Launch through this boot, which must be
  // alive when the second launch object is made.
  GameBoot boot(*engine_, settings);
  EXPECT_TRUE(launchHasPilot());
  EXPECT_EQ(MakeRoot()->gameObject()->GetComponent<UIAutoPilot>(), nullptr) << "one pilot, not one per root";
}

TEST_F(AutoPilot, PressesTheButtonOfTheLoadingScreensFailureNoticeAndNothingElseUnderIt) {
  engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas", nullptr);
  // Order 100 puts this canvas above the home panel, which is still active. With no button to
  // press on top, the pilot has to wait and not press Play through the loading screen.
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
  auto* loading = canvas->AddComponent<LoadingUIPanel>();
  loading->Build(canvas);
  loading->Show(false);
  auto* pilot = root_->gameObject()->AddComponent<UIAutoPilot>();
  Frames(120, 1.0 / 60);
  EXPECT_EQ(pilot->pressCount(), 0) << "the home panel's Play lies under the loading screen";
  int pressed = 0;
  loading->ShowFailed([&] { ++pressed; }, "The song could not be loaded again.", "Play another song");
  EXPECT_EQ(loading->failText->text, "The song could not be loaded again.");
  EXPECT_EQ(loading->retryText->text, "Play another song");
  Frames(120, 1.0 / 60);
  // Two seconds pass and the callback still runs once, because the press also takes the notice
  // away.
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(loading->IsFailShown());
  loading->Hide(false, true);
  EXPECT_EQ(loading->failText->text, LoadingUIPanel::kFailText) << "the next notice has the standard words";
  EXPECT_EQ(loading->retryText->text, LoadingUIPanel::kRetryLabel);
}

TEST_F(AutoPilot, TakesThePlainRewardWhenTheResultsShow) {
  GameCacheData* cache = MakeStore();
  // The home panel is put away first, since its Play button is something the pilot would press.
  root_->GetInternalStartUIPanel()->gameObject()->SetActive(false);
  results_->Show(GameData{});
  // Read after Show and before the pilot exists, so the difference at the end is what the pilot's
  // press brought in.
  int gold = cache->PlayerGold();
  root_->gameObject()->AddComponent<UIAutoPilot>();
  // Four seconds have to cover the first second, in which the plain reward is refused, then the
  // press and the flight of the coins.
  Frames(240, 1.0 / 60);
  EXPECT_FALSE(results_->gameObject()->activeSelf()) << "the coins have flown and the next song loads";
  EXPECT_EQ(cache->PlayerGold(), gold + SettlementUIPanel::kBaseReward);
}

}  // namespace
}  // namespace trilane::test
