// The HUD's early/late word: which hits earn it, that it waits for the player's option, and where
// and how long it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/ui/level/EarlyLateIndicator.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"
#include "tests/game/StandInRun.h"

namespace trilane::test {
namespace {

using Timing = EarlyLateIndicator::Timing;

// Exactly 25 ms either way still counts as on time; 25.1 is late and -25.1 early. Offsets that are
// not finite lean neither way, so no word is shown for them.
TEST(EarlyLate, OnlyHitsBeyondTheThresholdLeanOneWay) {
  const struct {
    double offsetMs;
    Timing timing;
  } cases[] = {
      {0, Timing::OnTime},      {24.9, Timing::OnTime},   {25, Timing::OnTime},       {25.1, Timing::Late},
      {-25, Timing::OnTime},    {-25.1, Timing::Early},   {48, Timing::Late},         {-110, Timing::Early},
      {std::numeric_limits<double>::quiet_NaN(), Timing::OnTime},
      {std::numeric_limits<double>::infinity(), Timing::OnTime},
  };
  for (const auto& c : cases) EXPECT_EQ(EarlyLateIndicator::Of(c.offsetMs), c.timing) << c.offsetMs;
}

class EarlyLateOnTheHud : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    root_ = MakeRoot();
    hud_ = root_->GetInternalUIController();
    ASSERT_NE(hud_, nullptr);
    hud_->Init(&run_);
    ASSERT_NE(hud_->earlyLate, nullptr);
    word_ = hud_->earlyLate->word();
    ASSERT_NE(word_, nullptr);
    Frames(1, 1.0 / 60);
  }
  // Asks for the whole chain of parents, so a word inside a hidden parent counts as not shown.
  bool Shown() const { return word_->gameObject()->activeInHierarchy(); }
  // Sends a hit as the run would; a negative offset is early. `at` is the hit's place in the world
  // and matters only where the word's position is checked.
  void Hit(int lane, double offsetMs, engine::Vector3 at = {}) { run_.hitTimed.Emit({lane, ComboType::Prefect, offsetMs, at}); }

  test_support::StandInRun run_;
  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  InternalUIController* hud_ = nullptr;
  engine::Text* word_ = nullptr;
};

TEST_F(EarlyLateOnTheHud, IsOffByDefault) {
  EXPECT_FALSE(cache_->settings().EarlyLateShown());
  // 80 ms is far over the threshold in both directions, so only the option can keep the word away.
  Hit(1, 80);
  Hit(0, -80);
  EXPECT_FALSE(Shown());
}

TEST_F(EarlyLateOnTheHud, WithTheOptionOnTellsOfTheLastHitForAMoment) {
  cache_->settings().EarlyLateShown(true);
  Hit(1, 40);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(word_->text, "late");
  // The second hit comes while the first word is still up and replaces its text at once.
  Hit(2, -30);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(word_->text, "early");
  Hit(0, 10);
  EXPECT_FALSE(Shown()) << "a hit on time takes the word of the one before away";

  Hit(1, 60);
  // Two frames before the time is up the word still stands; the four frames after that end two
  // frames past it. The margin on both sides takes up the rounding to whole frames.
  Frames(static_cast<int>(EarlyLateIndicator::kShowSeconds * 60) - 2, 1.0 / 60);
  EXPECT_TRUE(Shown());
  Frames(4, 1.0 / 60);
  EXPECT_FALSE(Shown()) << "gone once its time is up";
}

TEST_F(EarlyLateOnTheHud, StandsUnderTheLaneOfItsHit) {
  // The play field's camera looking down on the lanes, as the level scene has it.
  engine::GameObject* camera = engine::GameObject::Create("Main Camera", nullptr);
  // The tag marks it as the main camera, through which the lane's world position is turned into a
  // place on the HUD.
  camera->tag = "MainCamera";
  camera->transform.localPosition = {0, 20, 0};
  camera->AddComponent<engine::Camera>()->orthographicSize = 8;
  Frames(1, 1.0 / 60);
  cache_->settings().EarlyLateShown(true);
  Hit(0, 40, {-3, 0, 0});
  // The x is kept as a number because the next hit moves this same word.
  const float left = engine::RectTransform::Require(word_->gameObject())->anchoredPosition().x;
  Hit(2, 40, {3, 0, 0});
  const engine::Vector2 right = engine::RectTransform::Require(word_->gameObject())->anchoredPosition();
  EXPECT_LT(left, right.x);
  // Y grows upwards here, so the smaller value is the lower one.
  EXPECT_LT(right.y, root_->GetPosition({3, 0, 0}).y) << "below the lane's judgment point";
}

TEST_F(EarlyLateOnTheHud, FollowsOnlyTheRunItWasGiven) {
  cache_->settings().EarlyLateShown(true);
  test_support::StandInRun other;
  hud_->Init(&other);
  // This hit still goes out on the first run; a HUD that had kept its old connection would show
  // the word.
  Hit(1, 80);
  EXPECT_FALSE(Shown()) << "the earlier run is no longer followed";
  // Also shows that the word does not depend on the grade: this hit is a Great, the others are
  // Prefect.
  other.hitTimed.Emit({1, ComboType::Great, 80, {}});
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace trilane::test
