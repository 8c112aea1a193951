// The home screen between songs and the currency bar over it: Play's guards, the continue state,
// what three-milestone songs unlock, the level strip, the event countdown, the role trial, and
// the bar's count-up and coin burst.
#include <gtest/gtest.h>

#include <string>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

class CurrencyBar : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 1000);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    bar_ = root_->GetTokensUIPanel();
    ASSERT_NE(bar_, nullptr);
  }
  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  TokensUIPanel* bar_ = nullptr;
};

TEST_F(CurrencyBar, ComesWithTheRootOverThePanelsShowingTheGoldWithNoGoldPanelToOpen) {
  EXPECT_EQ(bar_->gameObject()->parent(), root_->permanentUIPanelParent);
  EXPECT_EQ(root_->createdCount(22), 1);
  EXPECT_TRUE(bar_->gameObject()->activeSelf());
  EXPECT_EQ(bar_->coinsText->text, "1000");
  Frames(1, 1.0 / 60);
  EXPECT_FALSE(bar_->coinsButtonBound());
  EXPECT_FALSE(bar_->coinsButton->interactable) << "no gold panel yet: the button offers nothing";
  EXPECT_FALSE(bar_->goRad->activeSelf());
  EXPECT_FALSE(bar_->goPlus->activeSelf());
}

TEST_F(CurrencyBar, CountsToTheBalanceInAThirdOfASecondEvenWhilePaused) {
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 300);
  EXPECT_EQ(bar_->coinsText->text, "1000") << "the text waits for the count";
  engine_->time().timeScale = 0;
  bar_->UpDateCurrencyData();
  Frames(10, 1.0 / 60);
  int midway = bar_->DisplayedGold(-1);
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 1300);
  Frames(12, 1.0 / 60);
  EXPECT_EQ(bar_->coinsText->text, "1300");

  // Down as well, and a second count starts where the first one is.
  bar_->UpDateCurrencyData(700);
  Frames(6, 1.0 / 60);
  int shown = bar_->DisplayedGold(-1);
  ASSERT_LT(shown, 1300);
  ASSERT_GT(shown, 700);
  bar_->UpDateCurrencyData(2000);
  Frames(2, 1.0 / 60);
  EXPECT_GE(bar_->DisplayedGold(-1), shown) << "from the number shown, not from 700";
  EXPECT_LT(bar_->DisplayedGold(-1), 1300) << "from the number shown, not from 1300";
  Frames(30, 1.0 / 60);
  EXPECT_EQ(bar_->coinsText->text, "2000");
}

TEST_F(CurrencyBar, BurstFliesItsCoinsCountsUpOnTheFirstAndCallsTheActionOnceOnTheLast) {
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 250);
  int calls = 0;
  bar_->SettlementGoldAnimator({0, -300}, [&] { ++calls; });
  EXPECT_EQ(bar_->tokenParent->childCount(), bar_->countVlaue);
  EXPECT_EQ(calls, 0);
  Frames(30, 1.0 / 60);
  EXPECT_EQ(calls, 0) << "the coins are still on their way";
  EXPECT_EQ(bar_->coinsText->text, "1000");
  Frames(150, 1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bar_->coinsText->text, "1250");
  Frames(60, 1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bar_->tokenParent->childCount(), 0) << "every coin is gone after it lands";
}

TEST_F(CurrencyBar, ShowingResetsTheTextAndNewShowHideLeavesIt) {
  bar_->coinsText->text = "12";
  bar_->NewShowHide(false);
  bar_->NewShowHide(true);
  EXPECT_EQ(bar_->coinsText->text, "12");
  bar_->ShowHide(false);
  EXPECT_FALSE(bar_->gameObject()->activeSelf());
  bar_->ShowHide(true);
  EXPECT_EQ(bar_->coinsText->text, "1000");
  bar_->coinsText->text = "not a number";
  bar_->UpDateCurrencyData();
  EXPECT_EQ(bar_->coinsText->text, "1000") << "an unreadable text is replaced by the balance";
}

}  // namespace
}  // namespace trilane::test
