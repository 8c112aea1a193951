// The HUD: the progress strip and its milestone icons, the hearts against the hit points, the
// combo and the per-run tallies the result line reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/data/datatable_level.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/NewStarItem.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UIQueries.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

class Hud : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = MakeRoot();
    hud_ = root_->GetInternalUIController();
    ASSERT_NE(hud_, nullptr);
    hud_->Init(nullptr);
    hud_->InternalUIStartAnimatorStart();
    strip_ = hud_->progressScoreUIPanel;
    Frames(1, 1.0 / 60);
  }
  // Asks the heart objects themselves instead of reading energy, so a test that checks both
  // catches the picture and the number drifting apart.
  int FullHearts() const {
    int n = 0;
    for (engine::GameObject* h : hud_->HPList) n += InternalUIController::IsHeartFull(h) ? 1 : 0;
    return n;
  }
  // Counts from the icons, independently of the strip's starCrownCount, for the same reason as the
  // hearts.
  int LitIcons() const {
    int n = 0;
    for (NewStarItem* icon : strip_->starList) n += icon->isLit() ? 1 : 0;
    return n;
  }

  InternalUIRootUIPanel* root_ = nullptr;
  InternalUIController* hud_ = nullptr;
  ProgressScoreUIPanel* strip_ = nullptr;
};

TEST_F(Hud, ProgressIsClampedOntoTheStrip) {
  // NaN needs its own case because it fails every ordered comparison, so a clamp can let it
  // through depending on how it is written; here it must give an empty strip.
  const struct {
    float in, fill;
  } cases[] = {{0.5f, 0.5f}, {1.7f, 1}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}};
  for (const auto& c : cases) {
    hud_->SetStarUI(c.in);
    EXPECT_FLOAT_EQ(strip_->progressImage->fillAmount, c.fill) << "progress " << c.in;
  }
}

TEST_F(Hud, MilestoneIconsLightAtTheirThresholdsAndTheHighestGoesOutOnARewind) {
  // The thresholds are read from the panel, so the path follows them if they move. It still needs
  // them more than 0.01 apart, or a step just below one would land under its neighbour.
  const float t0 = ProgressScoreUIPanel::Threshold(0), t1 = ProgressScoreUIPanel::Threshold(1),
              t2 = ProgressScoreUIPanel::Threshold(2);
  ASSERT_EQ(strip_->starList.size(), 3u);
  // The steps build on each other, so their order matters. The last one drops below both lit
  // thresholds at once, yet expects 1 and not 0, because the count falls from 2 by a single icon.
  const struct {
    float progress;
    int count;
  } path[] = {{t0 - 0.01f, 0}, {t0, 1}, {t1 - 0.01f, 1}, {t1, 2}, {t2, 3}, {t1 + 0.01f, 2}, {t0 - 0.01f, 1}};
  for (const auto& step : path) {
    hud_->SetStarUI(step.progress);
    EXPECT_EQ(strip_->starCrownCount, step.count) << "progress " << step.progress;
    EXPECT_EQ(LitIcons(), step.count) << "progress " << step.progress;
  }
  hud_->SetStarUI(0);
  EXPECT_EQ(strip_->starCrownCount, 0) << "one icon goes out per update: the second rewind frame";
  EXPECT_EQ(LitIcons(), 0);
}

TEST_F(Hud, AJumpPastTwoThresholdsLightsEveryIconReached) {
  // Lighting catches up in one update, unlike the rewind, where icons go out one at a time.
  hud_->SetStarUI(1);
  EXPECT_EQ(strip_->starCrownCount, 3);
  EXPECT_EQ(LitIcons(), 3);
}

TEST_F(Hud, IconsSitAlongTheBarAtTheThresholds) {
  engine::RectTransform* bar = engine::RectTransform::Require(strip_->progressBG);
  for (int j = 0; j < 3; ++j) {
    engine::Vector2 at = engine::RectTransform::Require(strip_->starList[j]->gameObject())->anchoredPosition();
    // The bar's anchored x is taken as its left end: a bar at x 10, 200 wide, would put a
    // threshold of 0.5 at 110.
    EXPECT_FLOAT_EQ(at.x, bar->anchoredPosition().x + ProgressScoreUIPanel::Threshold(j) * bar->sizeDelta().x);
  }
  strip_->InitEndlessMode(2);
  Frames(1, 1.0 / 60);
  ASSERT_EQ(strip_->starList.size(), 3u) << "the old icons are replaced, not added to";
  EXPECT_EQ(strip_->starList[0]->kind, NewStarItem::Kind::Crown);
}

TEST_F(Hud, HeartsFollowTheHitPoints) {
  hud_->HPInit(3, false);
  EXPECT_EQ(FullHearts(), 3);
  EXPECT_EQ(hud_->energy, 3);
  InternalUIController::HPNote shortDouble{InternalUIController::HPNote::Kind::Short, true};
  InternalUIController::HPNote longNote{InternalUIController::HPNote::Kind::Long, false};
  // The first argument is the change and the second the hit points left after it, so the calls
  // walk 3, 2, 1, 0. Hearts empty from index 0 upward, which leaves index 2 as the last one lost.
  // Only this first note carries the double flag, so missDouble stops at 1.
  hud_->SetPlayerHPUI(-1, 2, &shortDouble);
  EXPECT_FALSE(InternalUIController::IsHeartFull(hud_->HPList[0])) << "hearts go from the first";
  EXPECT_EQ(FullHearts(), 2);
  EXPECT_EQ(hud_->energy, 2);
  EXPECT_EQ(hud_->missDouble, 1);
  hud_->SetPlayerHPUI(-1, 1, &longNote);
  hud_->SetPlayerHPUI(-1, 0, &longNote);
  EXPECT_EQ(FullHearts(), 0);
  EXPECT_EQ(hud_->energy, 0);
  EXPECT_TRUE(hud_->isStay);
  EXPECT_EQ(hud_->deathAudioCount, 1);
  EXPECT_EQ(hud_->missTimes, 3);
  hud_->SetPlayerHPUI(-1, -1, &longNote);
  EXPECT_EQ(hud_->missTimes, 3) << "no heart left to lose: nothing counts";

  hud_->SetPlayerHPUI(1, 1, nullptr);  // a revive
  EXPECT_EQ(FullHearts(), 1);
  EXPECT_TRUE(InternalUIController::IsHeartFull(hud_->HPList[2])) << "the heart lost last comes back";
  EXPECT_EQ(hud_->energy, 1);
  EXPECT_EQ(hud_->reviveCount, 1);
}

TEST_F(Hud, OnTheGuideSongBeforeTheGuideIsDoneMissesCostNothing) {
  GameCacheData* cache = MakeStore();
  // Both conditions are set here: the guide flag at 0 and the guide song as the current one. Later
  // only the flag changes, and the same call then costs a heart.
  cache->InternalGuide(0);
  cache->SetPlayMusic(cache->GuideMusicName);
  hud_->HPInit(3, false);
  InternalUIController::HPNote tap{InternalUIController::HPNote::Kind::Short, false};
  hud_->SetPlayerHPUI(-1, 2, &tap);
  EXPECT_EQ(FullHearts(), 3);
  EXPECT_EQ(hud_->missTimes, 0);
  cache->InternalGuide(1);
  hud_->SetPlayerHPUI(-1, 2, &tap);
  EXPECT_EQ(FullHearts(), 2);
}

TEST_F(Hud, ABoughtHeartIsFirstInTheListAndFillsWhenItsFlightLands) {
  hud_->HPInit(2, false);
  engine::GameObject* firstBefore = hud_->HPList[0];
  // Adds one heart to the two already there; the old first heart moves from index 0 to index 2.
  hud_->HPInit(1, true);
  ASSERT_EQ(hud_->HPList.size(), 3u);
  EXPECT_EQ(hud_->HPList[2], firstBefore) << "the list is reversed";
  EXPECT_FALSE(InternalUIController::IsHeartFull(hud_->HPList[0]));
  // Sixty frames make 1 s, comfortably past the 0.5 s the heart needs.
  Frames(60, 1.0 / 60);  // 0.2 s wait, 0.3 s flight
  EXPECT_TRUE(InternalUIController::IsHeartFull(hud_->HPList[0]));
  InternalUIController::HPNote tap{InternalUIController::HPNote::Kind::Short, false};
  hud_->SetPlayerHPUI(-1, 2, &tap);
  EXPECT_FALSE(InternalUIController::IsHeartFull(hud_->HPList[0])) << "the bought heart is lost first";
}

TEST_F(Hud, OnlyUnbrokenPerfectsBuildTheComboAndTheRunIsTallied) {
  // The run's record counts; the HUD shows each judgment it is told of.
  RunRecord record;
  // The record decides first, and a grade it turns down never reaches the HUD. Ten perfects bring
  // the combo to 10, the Great resets it to 0 and the next perfect starts again at 1, so perfect
  // ends at 11 while maxCombo stays 10.
  auto judge = [&](ComboType grade) {
    if (record.Judge(grade)) hud_->ShowJudgment(RunJudgment{0, grade, &record});
  };
  for (int i = 0; i < 10; ++i) judge(ComboType::Prefect);
  judge(ComboType::Great);
  EXPECT_EQ(hud_->comboValue, 0);
  judge(ComboType::Prefect);
  EXPECT_EQ(hud_->comboValue, 1);
  judge(ComboType::Miss);
  judge(ComboType::None);  // not a judgment
  EXPECT_EQ(record.perfect, 11);
  EXPECT_EQ(record.great, 1);
  EXPECT_EQ(record.miss, 1);
  EXPECT_EQ(record.maxCombo, 10);
  record.StartTallies();
  EXPECT_EQ(record.perfect + record.great + record.miss + record.maxCombo, 0) << "a new run starts at 0";
}

TEST_F(Hud, FollowsTheRunItIsGivenAndPausesItWhenFocusIsLostDuringPlay) {
  test_support::StandInRun level;
  hud_->Init(&level);
  // The combo is written into the record by hand and one event is emitted; showing 3 proves the
  // HUD takes the value from the record and does not count events.
  level.record.combo = 3;
  level.judged.Emit(RunJudgment{0, ComboType::Prefect, &level.record});
  EXPECT_EQ(hud_->comboValue, 3);
  level.revived.Emit();
  EXPECT_EQ(hud_->reviveCount, 1) << "the revive event gives a heart back";

  StopUIPanel* pause = root_->GetStopUIPanel();
  ASSERT_NE(pause, nullptr);
  // With the home panel out of the way, the two focus losses below differ only in level.playing.
  root_->GetInternalStartUIPanel()->Hide();  // Play was pressed
  hud_->OnApplicationFocus(false);
  EXPECT_FALSE(pause->gameObject()->activeSelf()) << "no pass plays";
  level.playing = true;
  hud_->OnApplicationFocus(false);
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(pause->quitButton->gameObject()->activeSelf()) << "forced, without its quit button";
}

TEST_F(Hud, PlayTimeCountsOnlyWhilePlayAndTheInvincibilityCountsDown) {
  EXPECT_TRUE(hud_->isStop) << "the home panel is up";
  // Three seconds pass with isStop set, and none of it may reach duration.
  Frames(30, 0.1);
  EXPECT_EQ(hud_->duration, 0);
  hud_->isStop = false;
  Frames(25, 0.1);
  EXPECT_EQ(hud_->duration, 3) << "2.5 s of play, rounded up";
  hud_->ShowInvincibleTime();
  EXPECT_TRUE(hud_->goInvincibleTime->activeSelf());
  // 35 frames of 0.1 s make 3.5 s, which clears the 3 s with room for rounding in the summed
  // steps.
  Frames(35, 0.1);  // the store's default: 3 s
  EXPECT_FALSE(hud_->isInvincible);
  EXPECT_FALSE(hud_->goInvincibleTime->activeSelf());
}

TEST_F(Hud, ThePauseButtonIsOfferedOnlyWithAPausePanel) {
  // Despite the method's name, true shows the button and false hides it.
  hud_->StopButtonHide(true);
  EXPECT_TRUE(hud_->stopButton->gameObject()->activeSelf());
  hud_->StopButtonHide(false);
  EXPECT_FALSE(hud_->stopButton->gameObject()->activeSelf());
}

TEST_F(Hud, WithoutAPausePanelTemplateThePauseButtonIsNotOffered) {
  // Slot 8 holds the pause panel's template. None may have been created from it yet, or clearing
  // the template would not leave the HUD without a pause panel.
  ASSERT_EQ(root_->createdCount(8), 0);
  root_->panelTemplates[8].clear();
  hud_->StopButtonHide(true);
  EXPECT_FALSE(hud_->stopButton->gameObject()->activeSelf());
}

TEST_F(Hud, AShowerCoinStartsWhereItWasTappedOnTheLanes) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 8;
  hud_->HappyGoldShow();
  Frames(1, 1.0 / 60);
  const engine::Vector3 tapped{2, 0, 3};
  hud_->GoldMove(tapped);
  // The newest coin is the last child. It is measured before another frame runs, since the flight
  // would carry it away from its starting point.
  engine::GameObject* coin = hud_->goHappyGold->GetChild(hud_->goHappyGold->childCount() - 1);
  engine::Rect r;
  ASSERT_TRUE(engine::ScreenRectOf(coin, r));
  engine::Vector3 expected = camera->WorldToScreenPoint(tapped);
  EXPECT_NEAR(r.x + r.width / 2, expected.x, 1);
  EXPECT_NEAR(r.y + r.height / 2, expected.y, 1);
}

TEST_F(Hud, ShowerCoinsFlyToTheCounterAndAreCountedOnArrival) {
  hud_->HappyGoldShow();
  hud_->GoldMove({0, 0, 0});
  hud_->GoldMove({1, 0, 2});
  // getGold rises as a coin is launched, happyGoldNumber only when it lands; 40 frames, about 0.67
  // s, are enough for both flights.
  EXPECT_EQ(hud_->getGold, 2);
  EXPECT_EQ(hud_->happyGoldNumber, 0);
  Frames(40, 1.0 / 60);
  EXPECT_EQ(hud_->happyGoldNumber, 2);
  EXPECT_EQ(hud_->coinsListPooling.size(), 2u) << "arrived coins are kept for reuse";
  // This launch takes a coin from the pool, which drops from 2 to 1.
  hud_->GoldMove({0, 0, 0});
  EXPECT_EQ(hud_->coinsListPooling.size(), 1u);
}

TEST_F(Hud, TheHomePanelShowsTheSongAndIgnoresPlayForHalfASecond) {
  test_support::StandInRun level;
  InternalStartPlayUIPanel* home = root_->GetInternalStartUIPanel();
  datatable_level row;
  row.musicName = "Glass Garden";
  row.artName = "Trilane Tutors";
  row.musicPath = "GlassGarden";
  home->Init(&row, false);
  EXPECT_EQ(home->musicNameText->text, "Glass Garden");
  EXPECT_EQ(home->musicArtNameText->text, "Trilane Tutors");
  EXPECT_EQ(home->maxText->text, "0");
  EXPECT_TRUE(hud_->isStop);
  home->PlayButtonClick();
  EXPECT_EQ(home->playPressCount(), 0) << "inside the show delay";
  // 36 frames are 0.6 s, just beyond the half second during which a press is ignored.
  Frames(36, 1.0 / 60);
  home->PlayButtonClick();
  EXPECT_EQ(home->playPressCount(), 1);
  EXPECT_FALSE(home->gameObject()->activeSelf());
  EXPECT_FALSE(hud_->isStop) << "play time counts from Play";
  EXPECT_FLOAT_EQ(strip_->gameObject()->transform.localScale.x, 1) << "the strip comes in with play";
}

}  // namespace
}  // namespace trilane::test
