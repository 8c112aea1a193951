#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

class DeathPanel : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    // Puts the player past the first-run guide; stage 0 would make every revive free and hide the
    // other rules.
    cache_->ExternalGuide(4);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    panel_ = root_->GetDeathUIPanel();
    ASSERT_NE(panel_, nullptr);
  }
  // `n` songs of the table with a best score.
  void CompleteSongs(int n) {
    // Fills the table up to three songs and adds nothing on later calls. `n` may be at most 3.
    // Scores are never taken away again, so a test that calls this several times must go from
    // fewer songs to more.
    while (static_cast<int>(cache_->allMusicInfoItmes.size()) < 3) {
      datatable_level row;
      row.id = static_cast<int>(cache_->allMusicInfoItmes.size()) + 1;
      row.musicPath = "Song" + std::to_string(row.id);
      cache_->allMusicInfoItmes.push_back(row);
    }
    for (int i = 0; i < n; ++i) cache_->SetMaxScore(cache_->allMusicInfoItmes[i].musicPath, 100);
  }
  void ShowWithScore(int score) {
    GameData data;
    data.Score = score;
    panel_->Show(data, 0);
  }
  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  DeathUIPanel* panel_ = nullptr;
};

TEST_F(DeathPanel, VideoOfferCountsDownTicksEachSecondAndOffersGivingUpAfterIt) {
  ShowWithScore(500);
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
  EXPECT_TRUE(panel_->goContinue->activeSelf());
  EXPECT_FALSE(panel_->goGuide->activeSelf());
  EXPECT_FALSE(panel_->goNoThanks->activeSelf());
  // Half of the three seconds is gone: 1.5 s left is rounded up to "2", the ring is half full, and
  // only the step from 3 to 2 has ticked.
  Frames(15, 0.1);  // 1.5 s
  EXPECT_EQ(panel_->countdownText->text, "2");
  EXPECT_NEAR(panel_->fillAmountImage->fillAmount, 0.5f, 0.05f);
  EXPECT_EQ(panel_->tickCount(), 1);
  // 31 frames of 0.1 s make 3.1 s, just past the end but short of the 0.3 s wait for the way out.
  Frames(16, 0.1);  // past 3 s
  EXPECT_EQ(panel_->countdownText->text, "0");
  EXPECT_EQ(panel_->countdownTime, 0.0f);
  EXPECT_EQ(panel_->tickCount(), 4) << "3 to 2, 2 to 1, 1 to 0 and the time-out";
  EXPECT_FALSE(panel_->goNoThanks->activeSelf()) << "shown 0.3 s later";
  Frames(4, 0.1);
  EXPECT_TRUE(panel_->goNoThanks->activeSelf());
  EXPECT_TRUE(panel_->gameObject()->activeSelf()) << "the run does not end by itself";
  EXPECT_TRUE(panel_->continueButton->interactable);
}

TEST_F(DeathPanel, TapsJumpTheCountdownToTheNextWholeSecond) {
  ShowWithScore(500);
  Frames(6, 0.1);
  EXPECT_NEAR(panel_->countdownTime, 2.4f, 1e-4f);
  // From 2.4 s the tap goes down to 2. The next tap starts on a whole second and still moves on,
  // to 1.
  panel_->AccelerateButtonClick();
  EXPECT_FLOAT_EQ(panel_->countdownTime, 2.0f);
  panel_->AccelerateButtonClick();
  EXPECT_FLOAT_EQ(panel_->countdownTime, 1.0f);
}

TEST_F(DeathPanel, NoVideoKeepsTheRunAndTheCountdownAndShowsTheHint) {
  ShowWithScore(500);
  Frames(5, 0.1);
  // No video can be played in this set-up, so the press only brings up the hint.
  panel_->PlayVideoResurrection();
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
  EXPECT_TRUE(panel_->goContinueTips->activeSelf());
  float before = panel_->countdownTime;
  Frames(5, 0.1);
  EXPECT_LT(panel_->countdownTime, before) << "the countdown goes on";
}

TEST_F(DeathPanel, FreeOffersByStage) {
  struct Case {
    const char* name;
    int guide;
    int songs;
    int marker;
    std::vector<bool> free;  // per death after a launch
  };
  std::vector<Case> cases = {
      {"first-run guide", 0, 0, 0, {true, true, true}},
      {"one song finished", 4, 1, 0, {true, true, false}},
      {"two songs finished", 4, 2, 1, {true, false}},
      {"two songs, stage marker not moved", 4, 2, 0, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store. The number of free revives used starts over for each, while the
    // songs with a score only grow: 0, 1, 2, 2.
    cache_->freeResurrectionNumber = 0;
    cache_->ExternalGuide(c.guide);
    CompleteSongs(c.songs);
    cache_->CompleteLevelNumbers(c.marker);
    // Each pass is one death. With one song finished the first two are free and the third is not;
    // with two songs and the marker at 1 only the first is free.
    for (size_t i = 0; i < c.free.size(); ++i) {
      ShowWithScore(500);
      EXPECT_EQ(panel_->isFreeOffer(), c.free[i]) << "death " << i + 1;
      EXPECT_EQ(panel_->goGuide->activeSelf(), c.free[i]);
      EXPECT_EQ(panel_->isStop, c.free[i]) << "a free offer waits for the choice";
      panel_->Hide();
    }
  }
}

TEST_F(DeathPanel, ATakenOfferRevivesTheRunAndGivingUpQuitsIt) {
  test_support::StandInRun level;
  level.song.musicPath = "Song1";
  cache_->ExternalGuide(0);  // the first-run guide: the revive is free
  ShowWithScore(500);
  ASSERT_TRUE(panel_->isFreeOffer());
  panel_->GuideButtonCilck();
  EXPECT_FALSE(panel_->gameObject()->activeSelf());
  EXPECT_EQ(level.commands, std::vector<std::string>{"Revive"}) << "the home panel's Play goes on after it";
  // Cleared so that the second list holds only what giving up sends.
  level.commands.clear();
  ShowWithScore(500);
  panel_->NoThanksClick();
  EXPECT_FALSE(panel_->gameObject()->activeSelf());
  EXPECT_EQ(level.commands, std::vector<std::string>{"Quit"});
}

TEST_F(DeathPanel, AScorelessDeathAfterTheGuideGetsNoOffer) {
  ShowWithScore(0);
  EXPECT_FALSE(panel_->gameObject()->activeSelf());
}

}  // namespace
}  // namespace trilane::test
