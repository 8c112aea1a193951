/*
 * Drives the pause panel through its buttons and checks which of its windows, and which panels of
 * the root, end up active. The fixture makes a store, then a root, and takes the panel from that
 * root, so the HUD and the results a test fetches share that root with it. A test opens the panel
 * either through the HUD's stop button or by Show with a GameData and a flag.
 */
#include <gtest/gtest.h>

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

class PausePanel : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    MakeStore();
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    panel_ = root_->GetStopUIPanel();
    ASSERT_NE(panel_, nullptr);
  }
  InternalUIRootUIPanel* root_ = nullptr;
  StopUIPanel* panel_ = nullptr;
};

TEST_F(PausePanel, TheHudButtonOpensItWithQuitAndResumeClosesIt) {
  test_support::StandInRun level;
  InternalUIController* hud = root_->GetInternalUIController();
  hud->StopButtonHide(true);
  hud->stopButton->onClick.Invoke();
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
  EXPECT_TRUE(panel_->quitButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel_->goStopWindow->activeSelf());
  EXPECT_FALSE(panel_->goPromptWindow->activeSelf());
  EXPECT_TRUE(hud->isStop) << "the play-time counter is paused";
  EXPECT_FALSE(root_->GetAllInternalUIPanelIsShow());
  panel_->resumrButton->onClick.Invoke();
  EXPECT_FALSE(panel_->gameObject()->activeSelf());
  EXPECT_FALSE(hud->isStop);
}

// Show's second argument is what leaves the quit button out: it is true here and false where the
// tests go on to press quit.
TEST_F(PausePanel, LosingFocusShowsNoQuitButton) {
  panel_->Show(GameData{}, true);
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
  EXPECT_FALSE(panel_->quitButton->gameObject()->activeSelf());
}

// Quit swaps the stop window for the prompt while the panel itself stays active, so No can swap
// them back without another Show.
TEST_F(PausePanel, QuitAsksForConfirmationAndNoGoesBack) {
  panel_->Show(GameData{}, false);
  panel_->quitButton->onClick.Invoke();
  EXPECT_FALSE(panel_->goStopWindow->activeSelf());
  EXPECT_TRUE(panel_->goPromptWindow->activeSelf());
  panel_->noButton->onClick.Invoke();
  EXPECT_TRUE(panel_->goStopWindow->activeSelf());
  EXPECT_FALSE(panel_->goPromptWindow->activeSelf());
  EXPECT_TRUE(panel_->gameObject()->activeSelf());
}

// The test does not set IsSuccess; the panel turns it true for a count of 1 on the way to the
// results, and carries the score of 1200 over unchanged.
TEST_F(PausePanel, QuittingAfterAnEndlessSpeedUpOpensTheResultsMarkedSuccessful) {
  GameData data;
  data.Score = 1200;
  data.IfiniteCount = 1;
  panel_->Show(data, false);
  panel_->quitButton->onClick.Invoke();
  panel_->yesButton->onClick.Invoke();
  EXPECT_FALSE(panel_->gameObject()->activeSelf());
  SettlementUIPanel* results = root_->GetSettlementUIPanel();
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->gameObject()->activeSelf());
  EXPECT_TRUE(results->gameData.IsSuccess);
  EXPECT_EQ(results->gameData.Score, 1200);
}

}  // namespace
}  // namespace trilane::test
