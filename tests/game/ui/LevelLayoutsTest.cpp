// The HUD's and the results' layouts against the code that drives them: every field finds its object,
// the animations of the milestone icons find the gems the layouts make, and each zone of the
// needle's track pays the multiplier written on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/NewStarItem.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StarCrownShowAnimator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

using engine::GameObject;

class LevelLayouts : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error && line.find("UILayout") != std::string::npos) faults_.push_back(line);
    });
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
  }
  // Every field bound and every part found: the layouts and the fields that name them agree.
  void TearDown() override {
    engine::Log::RemoveListener(listener_);
    for (const std::string& line : faults_) ADD_FAILURE() << line;
    UITest::TearDown();
  }
  static float AlphaOf(const GameObject* object) {
    const engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
    return image ? image->color.a : -1;
  }
  InternalUIRootUIPanel* root_ = nullptr;
  int listener_ = 0;
  std::vector<std::string> faults_;
};

TEST_F(LevelLayouts, TheMilestoneAnimationsReachTheGemsTheLayoutsMake) {
  InternalUIController* hud = root_->GetInternalUIController();
  ASSERT_NE(hud, nullptr);
  hud->Init(nullptr);
  ProgressScoreUIPanel* strip = hud->progressScoreUIPanel;
  ASSERT_NE(strip, nullptr);
  // Each endless tier's icons on the strip: dim when not earned, lit when earned.
  for (int cycle = 1; cycle <= 3; ++cycle) {
    strip->InitEndlessMode(cycle);
    Frames(1, 1.0 / 60);
    ASSERT_EQ(strip->starList.size(), 3u);
    for (NewStarItem* icon : strip->starList) {
      const GameObject* gem = icon->gameObject()->FindChild("socket/inner/gem");
      ASSERT_NE(gem, nullptr) << "cycle " << cycle;
      EXPECT_NEAR(AlphaOf(gem), 0.22f, 0.01f) << "cycle " << cycle << ": a milestone not earned is dim";
      icon->Show();
    }
    Frames(30, 1.0 / 60);
    for (NewStarItem* icon : strip->starList)
      EXPECT_FLOAT_EQ(AlphaOf(icon->gameObject()->FindChild("socket/inner/gem")), 1) << "cycle " << cycle;
  }

  // Each row of the results: the lit gem fades in as it is revealed.
  SettlementUIPanel* results = root_->GetSettlementUIPanel();
  ASSERT_NE(results, nullptr);
  results->gameObject()->SetActive(true);
  for (int row = 0; row < 3; ++row) {
    for (int r = 0; r < 3; ++r) results->allGoStar[r]->SetActive(r == row);
    for (int i = 0; i < 3; ++i) {
      StarCrownShowAnimator* icon = results->goStarList[row * 3 + i];
      ASSERT_NE(icon, nullptr);
      ASSERT_NE(icon->goSatr, nullptr);
      icon->SettlementEnd();
      icon->SettlementStart();
    }
    Frames(1, 1.0 / 60);
    for (int i = 0; i < 3; ++i)
      EXPECT_LT(AlphaOf(results->goStarList[row * 3 + i]->goSatr), 0.5f) << "row " << row << " fades in";
    Frames(60, 1.0 / 60);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(results->goStarList[row * 3 + i]->isShownLit()) << "row " << row;
  }
}

// The zones are drawn from the layout and paid from the code's table: a zone's whole width, from
// just inside its left edge to just inside its right, pays the multiplier it shows.
TEST_F(LevelLayouts, EachNeedleZonePaysTheMultiplierWrittenOnIt) {
  SettlementUIPanel* results = root_->GetSettlementUIPanel();
  ASSERT_NE(results, nullptr);
  const GameObject* track = results->gameObject()->FindDescendant("goNeedleTrack");
  ASSERT_NE(track, nullptr);
  const float left = -engine::RectTransform::Require(const_cast<GameObject*>(track))->sizeDelta().x / 2;
  int zones = 0;
  float covered = left;
  for (const auto& zone : track->children()) {
    const GameObject* label = zone->FindChild("zoneText");
    if (!label) continue;
    ++zones;
    const std::string shown = label->GetComponent<engine::Text>()->text;
    auto* rect = engine::RectTransform::Require(zone.get());
    const float from = left + rect->anchoredPosition().x;
    const float to = from + rect->sizeDelta().x;
    EXPECT_LE(from - covered, 4.5f) << zone->name << " leaves a gap before it";
    covered = to;
    for (float x : {from + 1, (from + to) / 2, to - 1})
      EXPECT_EQ("x" + std::to_string(SettlementUIPanel::MultipleAt(x)), shown) << zone->name << " at " << x;
  }
  EXPECT_EQ(zones, 7);
  EXPECT_GE(covered, SettlementUIPanel::kNeedleReach - 4.5f) << "the zones reach the needle's right end";
}

}  // namespace
}  // namespace trilane::test
