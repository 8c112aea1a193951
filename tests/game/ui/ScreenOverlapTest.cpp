// Nothing a player reads or presses lies on anything else they read or press: the HUD during a
// song and the results screen from its first frame through the milestones' reveal, each laid out
// on a 540x960 screen and checked by where the texts were drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/LevelRun.h"
#include "game/play/RunRecord.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/NewStarItem.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StarCrownShowAnimator.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

constexpr float kSlack = 1;  // pixels two rectangles may share at their edges

// "a / b" for each overlapping pair.
std::vector<std::string> Overlaps(const std::vector<engine::SeenRect>& rects) {
  std::vector<std::string> out;
  for (const auto& [a, b] : engine::OverlappingPairs(rects, kSlack)) out.push_back(a->name + " / " + b->name);
  return out;
}

void AddRectOf(const engine::GameObject* o, std::vector<engine::SeenRect>& rects) {
  engine::Rect r;
  if (o && o->activeInHierarchy() && engine::ScreenRectOf(o, r)) rects.push_back({o, r});
}

class ScreenOverlap : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    root_ = MakeRoot();
    hud_ = root_->GetInternalUIController();
    ASSERT_NE(hud_, nullptr);
    hud_->Init(nullptr);
  }
  void Draw() {
    engine::DrawList list;
    engine_->Render(list);
  }
  InternalUIRootUIPanel* root_ = nullptr;
  InternalUIController* hud_ = nullptr;
};

TEST_F(ScreenOverlap, TheHudInPlay) {
  hud_->InternalUIStartAnimatorStart();
  hud_->InternalUIStartAnimator();
  hud_->StopButtonHide(true);  // a later launch offers the pause button
  RunRecord record;  // the run counts; the HUD shows each judgment it is told of
  for (int i = 0; i < 12; ++i)
    if (record.Judge(ComboType::Prefect)) hud_->ShowJudgment(RunJudgment{0, ComboType::Prefect, &record});
  hud_->SetScoresUI(12345, false);
  hud_->SetStarUI(0.5f);
  Frames(60, 1.0 / 60);
  Draw();
  ASSERT_TRUE(hud_->stopButton->gameObject()->activeInHierarchy());
  std::vector<engine::SeenRect> rects = engine::SeenTextsAndButtons(hud_->gameObject());
  ASSERT_EQ(hud_->progressScoreUIPanel->starList.size(), 3u);
  for (NewStarItem* milestone : hud_->progressScoreUIPanel->starList) AddRectOf(milestone->gameObject(), rects);
  EXPECT_GE(rects.size(), 6u) << "the score, the streak, the pause button and three milestones";
  // The score's shadow lies under the score by design.
  EXPECT_EQ(Overlaps(rects), std::vector<std::string>{"scoreTextTwo / scoreText"});
}

class ResultsOverlap : public ScreenOverlap {
 protected:
  void SetUp() override {
    ScreenOverlap::SetUp();
    results_ = root_->GetSettlementUIPanel();
    ASSERT_NE(results_, nullptr);
    MakeStore()->SetPlayMusic("FirstSteps");
  }
  // The results' texts and buttons, with the milestone gems as they are drawn now.
  std::vector<engine::SeenRect> Seen() {
    Draw();
    std::vector<engine::SeenRect> rects = engine::SeenTextsAndButtons(results_->gameObject());
    for (StarCrownShowAnimator* icon : results_->goStarList)
      if (icon) AddRectOf(icon->goSatr, rects);
    return rects;
  }
  SettlementUIPanel* results_ = nullptr;
};

TEST_F(ResultsOverlap, FromTheCountUpThroughTheRevealNothingCoversATextOrAButton) {
  GameData run;
  run.Score = 5200;
  run.Progress = 1;
  run.IsSuccess = true;
  results_->Show(run);
  results_->musicNameText->text = "First Steps";
  results_->artName->text = "Trilane Tutors";
  std::vector<std::string> seen;
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1, 1.0 / 60);
    for (const std::string& pair : Overlaps(Seen())) {
      if (std::find(seen.begin(), seen.end(), pair) != seen.end()) continue;
      seen.push_back(pair);
      ADD_FAILURE() << pair << " overlap on frame " << frame;
    }
  }
  EXPECT_EQ(results_->revealedCount(), 3) << "the reveal ran";
}

TEST_F(ResultsOverlap, TheMultiplierAndTheNeedlesZonesRead) {
  results_->Show(GameData{});
  Frames(30, 1.0 / 60);
  Draw();
  const engine::GameObject* panel = results_->gameObject();
  engine::Rect card, multiple = results_->multipleText->drawnBlock();
  ASSERT_TRUE(engine::ScreenRectOf(panel->FindDescendant("goResultCard"), card));
  ASSERT_GT(multiple.width, 0);
  EXPECT_TRUE(multiple.yMax() <= card.y + kSlack || multiple.y >= card.y - kSlack)
      << "the multiplier lies across the card's edge: card bottom " << card.y << ", multiplier " << multiple.y << " to "
      << multiple.yMax();
  engine::Rect needle;
  ASSERT_TRUE(engine::ScreenRectOf(results_->rewardsImage, needle));
  EXPECT_GE(multiple.y, needle.yMax() - kSlack) << "the needle, sweeping under it, reaches into the multiplier";

  const engine::GameObject* track = panel->FindDescendant("goNeedleTrack");
  ASSERT_NE(track, nullptr);
  int zones = 0;
  for (const auto& zone : track->children()) {
    const engine::GameObject* label = zone->FindChild("zoneText");
    if (!label) continue;
    ++zones;
    const engine::Text* text = label->GetComponent<engine::Text>();
    engine::Rect box;
    ASSERT_TRUE(engine::ScreenRectOf(zone.get(), box));
    const engine::Rect block = text->drawnBlock();
    const float px = text->drawnFontSize() * box.height / zone->GetComponent<engine::RectTransform>()->rect().height;
    EXPECT_GE(px, 12) << zone->name << " " << text->text << " is drawn " << px << " px high";
    EXPECT_TRUE(block.x >= box.x - kSlack && block.xMax() <= box.xMax() + kSlack && block.y >= box.y - kSlack &&
                block.yMax() <= box.yMax() + kSlack)
        << zone->name << " " << text->text << " runs out of its zone";
  }
  EXPECT_EQ(zones, 7);
}

}  // namespace
}  // namespace trilane::test
