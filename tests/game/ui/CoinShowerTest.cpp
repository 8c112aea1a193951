// The end-of-song coin shower: its rows, its coins, and the one hand-over to the result.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "game/play/RhythmLine.h"
#include "game/ui/level/GoldAward.h"
#include "game/ui/level/GoldAwardItem.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/space/Camera.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

// Sets up a shower without a level: a camera over the field, a rhythm line with three lane points
// and the award that drops coins on it. Tests call Show and then step frames; `rows_` holds only
// what Watch has seen.
class CoinShower : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 20, 0};
    cam->AddComponent<engine::Camera>()->orthographicSize = 8;
    line_ = engine::GameObject::Create("RhythmLine", nullptr)->AddComponent<RhythmLine>();
    line_->rhythmPoints = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    line_->screenUp = 8;
    line_->recovery = -9;
    shower_ = engine::GameObject::Create("GoldAward", nullptr)->AddComponent<GoldAward>();
    shower_->rhythmLine = line_;
  }
  // Every coin made so far, live or pooled, by row: the lanes it was put on.
  std::map<int, std::set<int>> RowsSeen() { return rows_; }
  // Adds each moving coin's lane to its row. Lanes are kept in a set, so a coin seen on many
  // frames counts once, and coins that are not moving are passed over because their row and lane
  // are not in play.
  void Watch() {
    for (const auto& child : shower_->gameObject()->children())
      if (auto* coin = child->GetComponent<GoldAwardItem>(); coin && coin->isMove)
        rows_[coin->horizonta].insert(coin->Track());
  }
  // Looks at the coins after every single frame, since a coin that is taken back can be used again
  // for a later row and its earlier place would be lost. Stops at the first end or after
  // `maxFrames`; 600 frames are ten seconds.
  void RunShower(int maxFrames) {
    for (int i = 0; i < maxFrames && shower_->endCount() == 0; ++i) {
      Frames(1, 1.0 / 60);
      Watch();
    }
  }
  RhythmLine* line_ = nullptr;
  GoldAward* shower_ = nullptr;
  std::map<int, std::set<int>> rows_;
};

TEST_F(CoinShower, TwentyRowsOfThreeOrTwoCoinsAndTheEmptyLaneIsNeverTheLast) {
  shower_->Show();
  // Coins already out right after Show are recorded before the first frame moves them.
  Watch();
  RunShower(60 * 10);
  ASSERT_EQ(shower_->endCount(), 1);
  std::map<int, std::set<int>> rows = RowsSeen();
  ASSERT_EQ(rows.size(), 20u);
  int coins = 0, twos = 0;
  for (const auto& [row, lanes] : rows) {
    coins += static_cast<int>(lanes.size());
    if (lanes.size() == 2) {
      ++twos;
      // In a row of two, lane 2 is always filled, so the gap is in lane 0 or 1.
      EXPECT_TRUE(lanes.count(2)) << "row " << row;
    }
  }
  // Ten rows of three and ten rows of two: 30 + 20 = 50.
  EXPECT_EQ(coins, 50);
  EXPECT_EQ(twos, 10);
  Frames(120, 1.0 / 60);
  EXPECT_EQ(shower_->endCount(), 1) << "the result opens once, however many coins of the last row come back";
}

TEST_F(CoinShower, ACaughtCoinShowsOnItsLaneAndTheShowerEndsWithTheResults) {
  test_support::StandInRun level;
  shower_->Show();
  GoldAwardItem* coin = nullptr;
  // Takes the first child that is a coin. If the last child looked at is none, `coin` ends as null
  // and the assertion below stops the test.
  for (const auto& child : shower_->gameObject()->children())
    if ((coin = child->GetComponent<GoldAwardItem>())) break;
  ASSERT_NE(coin, nullptr);
  coin->Click();
  ASSERT_EQ(level.commands.size(), 1u);
  EXPECT_EQ(level.commands[0], "GoldClickAnimator(" + std::to_string(coin->Track()) + ")");
  RunShower(60 * 10);
  EXPECT_EQ(level.commands.back(), "ShowResult");
  // The click and the result are the only commands, so coins that nobody catches send nothing to
  // the run.
  EXPECT_EQ(level.commands.size(), 2u);
}

TEST_F(CoinShower, ATappedCoinCountsOnceAndHides) {
  InternalUIRootUIPanel* root = MakeRoot();
  InternalUIController* hud = root->GetInternalUIController();
  // The HUD gets no run here; the count of caught coins is its own.
  hud->Init(nullptr);
  hud->HappyGoldShow();
  shower_->Show();
  GoldAwardItem* coin = nullptr;
  for (const auto& child : shower_->gameObject()->children())
    if ((coin = child->GetComponent<GoldAwardItem>())) break;
  ASSERT_NE(coin, nullptr);
  coin->Click();
  // The second click falls on a coin that is already hidden and must not raise the count.
  coin->Click();
  EXPECT_EQ(hud->getGold, 1);
  EXPECT_FALSE(coin->shown);
  EXPECT_TRUE(coin->isMove) << "it keeps travelling until it is taken back";
}

}  // namespace
}  // namespace trilane::test
