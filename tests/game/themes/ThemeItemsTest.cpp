// The theme's effect items on their own: the tap effect's combo levels and rotation, streak
// milestones, the grade words, the Perfect flash at the lanes and the transition's parts.
#include <gtest/gtest.h>

#include "game/themes/GameThemeController.h"
#include "game/themes/ThemeClickItem.h"
#include "game/themes/ThemeComboCountItem.h"
#include "game/themes/ThemeComboItem.h"
#include "game/themes/ThemeLooksBuilder.h"
#include "game/themes/ThemeTapItem.h"
#include "game/themes/ThemeTransitionItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace trilane {
namespace {

// One theme whose tap effect has levels at streaks 0 (two bursts) and 5 (three bursts), and
// streak milestones at 10, 25 and every 50.
constexpr const char* kOneTheme = R"({"themes": [{"name": "Test",
  "LowTide": {"track": [], "background": [], "judgmentLine": [],
    "note": {"sprite": "n", "color": "#ffffff", "holdColor": "#ffffff"},
    "tap": {"color": "#ffffff"}, "click": {"color": "#ffffff"}, "streak": {"color": "#ffffff"},
    "transition": {"color": "#ffffff"}, "gradeColor": "#ffffff",
    "tapLevels": [{"comboNumber": 0, "animators": 2}, {"comboNumber": 5, "animators": 3}],
    "streaks": [{"comboCount": 10, "animatorName": "Streak"}, {"comboCount": 25, "animatorName": "Streak"},
                {"comboCount": 50, "animatorName": "BigStreak"}]},
  "HighTide": {}}]})";

// Builds a theme controller from kOneTheme: the table is parsed, copied into the controller, then
// the theme is put on and one frame is run. The tests take the finished items from Hud() and call
// them directly, without a play field or notes.
class ThemeItems : public ::testing::Test {
 protected:
  void SetUp() override {
    eng_.scenes().Register("Game", 1, nullptr);
    eng_.scenes().LoadScene("Game");
    table_.Parse(kOneTheme, "test");
    theme_ = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeController>();
    // The same three streaks as in kOneTheme's "streaks". The milestone test expects the tap item
    // and the count item to fire at identical values, so the two lists have to be changed
    // together.
    theme_->comboCount = {10, 25, 50};
    ThemeLooksBuilder::Fill(*theme_, table_);
    theme_->Init(0, true);
    theme_->ThemeChange(0, true, true);
    eng_.RunFrame(1.0 / 60);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use tapItem
    // without checking it again.
    ASSERT_NE(theme_->Hud().tapItem, nullptr);
  }

  test_support::LogCapture log_;
  engine::Engine eng_{engine::EngineConfig{}};
  ThemeTable table_;
  GameThemeController* theme_ = nullptr;
};

// The burst's parent is the object that is switched on and off, so both its flag and the
// animator's state are needed. Whether the level around it is visible is checked separately
// through goAllTaps.
bool Shown(engine::Animator* a) {
  return a->transform().parent()->gameObject()->activeSelf() && a->currentState() == "Tap";
}

TEST_F(ThemeItems, PerfectsClimbTheComboLevelsAndRotateALevelsBurstsHidingTheOneBefore) {
  ThemeTapItem* tap = theme_->Hud().tapItem;
  // Index 1 is the level that starts at streak 5, with the three bursts kOneTheme gives it.
  const auto& high = tap->comboLevelDatas[1].animators;
  ASSERT_EQ(high.size(), 3u);
  // Streaks 1 to 4 stay below the next level's 5, so level 0 holds throughout.
  for (int s = 1; s <= 4; ++s) tap->Show(ComboType::Prefect, s);
  EXPECT_EQ(tap->ShownLevel(), 0);
  EXPECT_TRUE(tap->goAllTaps[0]->activeSelf());
  EXPECT_FALSE(tap->goAllTaps[1]->activeSelf());

  // Puts the rotation back to its start after the four bursts above, so that step k of the loop
  // plays burst k % 3.
  tap->shortNumber = 0;
  for (int k = 0; k < 4; ++k) {
    tap->Show(ComboType::Prefect, 5 + k);
    SCOPED_TRACE(k);
    EXPECT_EQ(tap->ShownLevel(), 1);
    EXPECT_FALSE(tap->goAllTaps[0]->activeSelf()) << "only the reached level shows";
    // Four steps over three bursts give 0, 1, 2, 0, so the last step covers the wrap.
    const size_t now = static_cast<size_t>(k % 3);
    EXPECT_EQ(tap->currentAnimator, high[now]);
    EXPECT_TRUE(Shown(high[now]));
    // Adding 2 modulo 3 steps back by one without going negative: burst 0 looks at burst 2, burst
    // 1 at burst 0.
    EXPECT_FALSE(high[(now + 2) % 3]->transform().parent()->gameObject()->activeSelf()) << "the one before hides";
  }

  tap->Show(ComboType::Great, 0);
  EXPECT_EQ(tap->ShownLevel(), 1) << "a Great shows nothing by itself";
  tap->Show(ComboType::Prefect, 1);
  EXPECT_EQ(tap->ShownLevel(), 0) << "the streak after a Great falls back to the level it reaches";
  EXPECT_TRUE(tap->goAllTaps[0]->activeSelf());
  EXPECT_FALSE(tap->goAllTaps[1]->activeSelf());
}

TEST_F(ThemeItems, StreakMilestonesFireAtEachListedValueAndEveryMultipleOfTheLast) {
  ThemeTapItem* tap = theme_->Hud().tapItem;
  ThemeComboCountItem* count = theme_->Hud().comboCountItem;
  ThemeComboItem* combo = theme_->Hud().comboItem;
  ASSERT_NE(count, nullptr);
  ASSERT_NE(combo, nullptr);
  std::vector<int> tapFired, countFired;
  for (int s = 1; s <= 160; ++s) {
    // A milestone stays up for about a second and no frames run in this loop. Without hiding it
    // first, streak 11 would still find the one from 10 showing and be counted too.
    tap->HideAll();
    tap->ComboShow(s);
    if (tap->ComboShowing()) tapFired.push_back(s);
    if (count->Show(s, combo)) countFired.push_back(s);
  }
  // Past the list only multiples of its last value count, so 75 is absent although 25 divides it.
  // 50 is both listed and a multiple, yet fires once.
  const std::vector<int> expected = {10, 25, 50, 100, 150};
  EXPECT_EQ(tapFired, expected);
  EXPECT_EQ(countFired, expected);
  // 150 was the last streak to fire. It has no entry of its own and plays the animation of the 50
  // entry.
  EXPECT_EQ(combo->comboCountAnimatorText->text, "STREAK  150");
  EXPECT_EQ(combo->comboCountAnimator->currentState(), "BigStreak");
  EXPECT_EQ(count->animator->currentState(), "BigStreak");

  // At 60 frames a second the first milestone runs 0.5 s before the second replaces it. After 45
  // more frames the first is 1.25 s old but the second only 0.75 s, so it must still show; 20
  // frames later the second is 1.08 s old and gone.
  tap->ComboShow(10);
  for (int f = 0; f < 30; ++f) eng_.RunFrame(1.0 / 60);
  tap->ComboShow(25);
  for (int f = 0; f < 45; ++f) eng_.RunFrame(1.0 / 60);
  EXPECT_TRUE(tap->ComboShowing()) << "a new milestone restarts the second";
  for (int f = 0; f < 20; ++f) eng_.RunFrame(1.0 / 60);
  EXPECT_FALSE(tap->ComboShowing());
}

TEST_F(ThemeItems, EveryGradeShowsItsWordAndAPerfectItsStreak) {
  ThemeComboItem* combo = theme_->Hud().comboItem;
  engine::GameObject* root = combo->gameObject();
  // Both the child and its Text are used unchecked, so a path has to name an existing child of the
  // combo item that carries a Text.
  auto word = [&](const char* path) { return root->FindChild(path)->GetComponent<engine::Text>(); };
  struct Case {
    // Perfect and Great share animator 0 while Miss has animator 1, hence the index beside the
    // state name.
    ComboType grade;
    const char* state;
    size_t animator;
    const char* shown;
    const char* text;
  };
  // The order matters: the checks after the loop rely on Great having followed Perfect and on Miss
  // being the last word shown.
  for (const Case& c : {Case{ComboType::Prefect, "PERFECT", 0, "Grades/Perfect", "PERFECT"},
                        Case{ComboType::Great, "Great", 0, "Grades/Great", "Great"},
                        Case{ComboType::Miss, "Miss", 1, "Misses/Miss", "Miss"}}) {
    SCOPED_TRACE(c.state);
    combo->Show(c.grade, 42);
    eng_.RunFrame(1.0 / 60);
    EXPECT_EQ(combo->comboAnimator[c.animator]->currentState(), c.state);
    EXPECT_TRUE(word(c.shown)->gameObject()->activeInHierarchy());
    EXPECT_EQ(word(c.shown)->text, c.text);
  }
  EXPECT_EQ(word("Grades/PerfectCount")->text, "x42");
  EXPECT_FALSE(word("Grades/Perfect")->gameObject()->activeSelf()) << "a Great replaced the Perfect";
  // One second of frames is enough for the word's object to be switched off, not just made
  // transparent.
  for (int f = 0; f < 60; ++f) eng_.RunFrame(1.0 / 60);
  EXPECT_FALSE(word("Misses/Miss")->gameObject()->activeSelf()) << "the word fades out";
}

TEST_F(ThemeItems, ThePerfectFlashHasOneFlashPerLaneAndPlaysWhereTheNoteWasHit) {
  ThemeClickItem* click = theme_->Hud().clickItem;
  ASSERT_EQ(click->themeClick.size(), 3u);
  for (int lane = 0; lane < 3; ++lane) {
    const engine::Vector3 at = click->themeClick[static_cast<size_t>(lane)]->transform.localPosition;
    EXPECT_FLOAT_EQ(at.x, ThemeClickItem::kLaneX[lane]);
    EXPECT_FLOAT_EQ(at.y, 4.5f);
  }
  // The flashes are already there from the fixture's theme change, so this call has to find them
  // and leave the list at three.
  click->Init();
  EXPECT_EQ(click->themeClick.size(), 3u) << "a second Init makes no more flashes";

  // World positions are compared, because the hit's depth is given in world space: z becomes 7.5
  // while the lane's x and the height stay.
  const engine::Vector3 before = click->themeClick[2]->transform.position();
  click->Show(2, 7.5f);
  const engine::Vector3 after = click->themeClick[2]->transform.position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_FLOAT_EQ(after.z, 7.5f);
  // The state is matched letter by letter, so this spelling has to stay the same as the name the
  // item plays.
  EXPECT_EQ(click->themeClick[2]->GetComponent<engine::Animator>()->currentState(), "Aniamtion");

  // Lanes run from 0 to 2, so 3 is the first index past the list. It must end in a warning and not
  // in a read beyond the three flashes.
  click->Show(3, 0);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no flash for lane 3"), 1);
}

TEST_F(ThemeItems, TheTransitionShowsItsStartThenItsContinuedPartAndHidesAll) {
  // The transition item is fetched after this call, which dresses the transition in the theme.
  theme_->TransitionThemeChange(0, true);
  ThemeTransitionItem* t = theme_->Hud().transitionItem;
  ASSERT_NE(t, nullptr);
  t->ShowStartTransition();
  EXPECT_TRUE(t->goStartTransition->activeSelf());
  // Showing a part also hides the one before it, so the caller needs no HideAll between the parts.
  t->ShowContinuedTransition();
  EXPECT_FALSE(t->goStartTransition->activeSelf());
  EXPECT_TRUE(t->goContinuedTransition->activeSelf());
  eng_.RunFrame(1.0 / 60);
  EXPECT_TRUE(t->continuedAnimator->IsPlaying("HappyTime"));
  t->ShowEndTransition();
  EXPECT_FALSE(t->goContinuedTransition->activeSelf());
  EXPECT_TRUE(t->goEndTransition->activeSelf());
  t->HideAll();
  EXPECT_FALSE(t->goEndTransition->activeSelf());
}

}  // namespace
}  // namespace trilane
