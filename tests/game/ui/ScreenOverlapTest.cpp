// Nothing a player reads or presses lies on anything else they read or press: the HUD during a
// song and the results screen from its first frame through the milestones' reveal, each laid out
// on a 540x960 screen and checked by where the texts were drawn.
#include <gtest/gtest.h>

#include <fstream>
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
#include "tests/support/ScreenOverlaps.h"
#include "tests/support/TempFolder.h"

namespace trilane::test {
namespace {

// Shows the HUD and the results panel, renders them, and compares the screen rectangles of what
// was drawn pair by pair. Each panel test shows its panel, advances frames, calls Draw and then
// measures; the overlap tests pass the collected SeenRects to Overlaps, which names the pairs that
// collide. Draw has to come before measuring, since the text blocks are those of the last render.
// The OverlapRule tests need no screen: they feed hand-written rectangles to the same pair rule,
// and small files to the reader of rectangle lists.
constexpr float kSlack = 1;  // pixels two rectangles may share at their edges

// Joins the names from the root down, as in Root/Home/title, with a dash for null. The pair rule
// uses these paths to tell a button's own caption or a cover in another panel, so a changed
// separator or a dropped ancestor would change which pairs count.
std::string PathOf(const engine::GameObject* o) {
  std::string path = o ? o->name : "-";
  for (const engine::GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// "a / b" for each overlapping pair, by the rule the golden screenshots follow.
std::vector<std::string> Overlaps(const std::vector<engine::SeenRect>& rects) {
  // OverlappingPairs answers with indices, and lines keeps the order of rects, so an index into
  // one fits the other. Leaving an entry out here would name the wrong objects.
  std::vector<test_support::SeenLine> lines;
  for (const engine::SeenRect& r : rects)
    lines.push_back({r.rect.x, r.rect.y, r.rect.width, r.rect.height, PathOf(r.object), PathOf(r.topTarget)});
  std::vector<std::string> out;
  for (const auto& [a, b] : test_support::OverlappingPairs(lines, kSlack, 540, 960))
    out.push_back(rects[a].object->name + " / " + rects[b].object->name);
  return out;
}

// Adds an object's whole rectangle beside what the text and button query returned. A null,
// inactive or unmeasurable object is skipped in silence, so a test that counts on it being there
// must check the number itself.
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
  // The draw list is thrown away: rendering is done for the drawn positions it leaves behind,
  // which the queries and drawnBlock read afterwards.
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
  // One second of frames lets the start animation and the judgment effects move on before anything
  // is measured.
  Frames(60, 1.0 / 60);
  Draw();
  ASSERT_TRUE(hud_->stopButton->gameObject()->activeInHierarchy());
  std::vector<engine::SeenRect> rects = engine::SeenTextsAndButtons(hud_->gameObject());
  ASSERT_EQ(hud_->progressScoreUIPanel->starList.size(), 3u);
  for (NewStarItem* milestone : hud_->progressScoreUIPanel->starList) AddRectOf(milestone->gameObject(), rects);
  // Guards against an empty pass: with too few rectangles the overlap check below would succeed
  // without having compared anything.
  EXPECT_GE(rects.size(), 6u) << "the score, the streak, the pause button and three milestones";
  // The score's shadow lies under the score by design, and the rule leaves a drop shadow out.
  EXPECT_EQ(Overlaps(rects), std::vector<std::string>{});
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

// Checks 300 frames, five seconds at 60 a second, because texts and gems move and appear on the
// way and may collide for a few frames between two good layouts.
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
      // A pair that stays overlapped would fail on every later frame too, so it is reported once,
      // with the frame where it began. ADD_FAILURE does not stop the test, and other pairs are
      // still found.
      if (std::find(seen.begin(), seen.end(), pair) != seen.end()) continue;
      seen.push_back(pair);
      ADD_FAILURE() << pair << " overlap on frame " << frame;
    }
  }
  // Without this, a reveal that stalled or ran longer than the loop would leave the later frames
  // unchecked and still pass.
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
  // Here y grows upwards, so card.y is the card's bottom edge. The multiplier may lie wholly below
  // that edge or start at or above it, but not straddle it: with the edge at 400, 370 to 401 and
  // 399 to 430 pass, while 380 to 420 fails.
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
    // Turns the font size from layout units into screen pixels by the zone's own scale, its height
    // on screen over its height in layout. A size of 20 in a zone 40 units high, drawn 30 pixels
    // high, gives 20 * 30 / 40 = 15 and passes.
    const float px = text->drawnFontSize() * box.height / zone->GetComponent<engine::RectTransform>()->rect().height;
    EXPECT_GE(px, 12) << zone->name << " " << text->text << " is drawn " << px << " px high";
    EXPECT_TRUE(block.x >= box.x - kSlack && block.xMax() <= box.xMax() + kSlack && block.y >= box.y - kSlack &&
                block.yMax() <= box.yMax() + kSlack)
        << zone->name << " " << text->text << " runs out of its zone";
  }
  // Children without a zoneText are skipped above, so the count shows that the labels were found
  // and measured.
  EXPECT_EQ(zones, 7);
}

}  // namespace
}  // namespace trilane::test

namespace trilane::test {
namespace {

// The rule's exclusions, each beside a near miss that still counts.
TEST(OverlapRule, LeavesOutOnlyWhatAPlayerDoesNotSeeAsOverlapping) {
  const std::string panel = "Root/normalUIPanelParent/Home/";
  struct Case {
    const char* what;
    test_support::SeenLine a, b;
    bool overlaps;
  };
  // Each line is x, y, width, height, path and the path of what takes the touch there. In the
  // slack case the first text ends at 110 and the second starts at 109.5, so they share half a
  // pixel, less than kSlack. The shadow case is shifted by 3 pixels each way and left out, while a
  // shift of 10 counts. A cover in Pause hides a Home text, but a card in Home does not.
  const std::vector<Case> cases{
      {"two texts across each other", {10, 10, 100, 40, panel + "title", "-"}, {60, 30, 100, 40, panel + "note", "-"}, true},
      {"edges touching within the slack", {10, 10, 100, 40, panel + "title", "-"}, {109.5f, 10, 100, 40, panel + "note", "-"}, false},
      {"a button and its caption", {10, 10, 100, 40, panel + "play", "-"}, {20, 20, 60, 20, panel + "play/label", "-"}, false},
      {"a name that only starts like the other's", {10, 10, 100, 40, panel + "play", "-"}, {20, 20, 60, 20, panel + "playCount", "-"}, true},
      {"a text and its drop shadow", {10, 10, 100, 40, panel + "score", "-"}, {13, 7, 100, 40, panel + "scoreShadow", "-"}, false},
      {"the same size further off", {10, 10, 100, 40, panel + "score", "-"}, {20, 10, 100, 40, panel + "scoreShadow", "-"}, true},
      {"behind another panel", {10, 10, 100, 40, panel + "title", "Root/normalUIPanelParent/Pause/card"}, {60, 30, 100, 40, panel + "note", "-"}, false},
      {"under its own panel's card", {10, 10, 100, 40, panel + "title", panel + "card"}, {60, 30, 100, 40, panel + "note", "-"}, true},
      {"a tap area over the whole screen", {0, 0, 540, 960, panel + "tapAnywhere", "-"}, {60, 30, 100, 40, panel + "note", "-"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test_support::OverlappingPairs({c.a, c.b}, kSlack, 540, 960).size(), c.overlaps ? 1u : 0u) << c.what;

  // What a whole-screen tap area takes the touch over is behind it.
  const std::vector<test_support::SeenLine> guide{{0, 0, 540, 960, panel + "tap", "-"},
                                                  {10, 10, 100, 40, panel + "title", panel + "tap"},
                                                  {60, 30, 100, 40, panel + "note", "-"}};
  // Title and note share 50 by 20 pixels, and a target in the same panel would not excuse that, as
  // the card case shows. It is the target's whole-screen size that puts the title behind it.
  EXPECT_TRUE(test_support::OverlappingPairs(guide, kSlack, 540, 960).empty());
}

// A file without rectangles must be an error, not a screen without overlaps. The reader's result
// and its error text have to agree: a message when it fails, and none when it reads.
TEST(OverlapRule, ARectanglesFileMustListWhatIsSeen) {
  test_support::TempFolder folder;
  struct Case {
    const char* what;
    const char* text;  // null: no file
    bool reads;
  };
  const std::vector<Case> cases{
      {"missing", nullptr, false},
      {"empty", "", false},
      {"a line that does not read", "10 10 wide 40 Root/a -\n", false},
      {"two lines", "10 10 100 40 Root/a -\n60 30 100 40 Root/b Root/a\n", true},
  };
  for (const Case& c : cases) {
    const std::string file = folder.Path() + "/" + c.what + ".rects";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. A null text leaves the file out, while an empty one creates a file of no length.
    if (c.text) std::ofstream(file) << c.text;
    std::vector<test_support::SeenLine> lines;
    std::string error;
    EXPECT_EQ(test_support::ReadSeenLines(file, lines, error), c.reads) << c.what;
    EXPECT_EQ(error.empty(), c.reads) << c.what << ": " << error;
    if (c.reads) {
      EXPECT_EQ(lines.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace trilane::test
