#include <gtest/gtest.h>

#include "game/play/ThemeStages.h"
#include "game/themes/GameThemeController.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

TEST(ThemeStages, AreReadInTurnAndWrapRound) {
  ThemeStages stages;
  EXPECT_EQ(stages.GettThemeStageNumber(), -1);
  EXPECT_EQ(stages.ProGettThemeStageNumber(), -1);
  for (int n : {4, 5}) stages.SettThemeStageNumber(n);
  EXPECT_EQ(stages.ProGettThemeStageNumber(), 4);
  EXPECT_EQ(stages.GettThemeStageNumber(), 4);
  EXPECT_EQ(stages.GettThemeStageNumber(), 5);
  EXPECT_EQ(stages.GettThemeStageNumber(), 4);
}

class ThemeSchedule : public PlayRig {};

TEST_F(ThemeSchedule, MarksFlipTheLookAndLiveNotesSwapTheirVisualWithoutMoving) {
  Play({{kRate * 2, kRate * 2, 88}, {kRate * 4, kRate * 4, 88}, {kRate * 5, kRate * 5, 1}, {kRate * 6, kRate * 6, 0, "1000"}},
       8);
  GameThemeController* theme = GameThemeController::Instance();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->IsLowTide());
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 1; }, 400));
  EXPECT_FALSE(theme->IsLowTide()) << "the first mark switches to high tide";
  EXPECT_GE(runner->CurSampleTime(), kRate * 2);

  NoteObject* note = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (note = NoteAt(0)) != nullptr; }, 400));
  ASSERT_FALSE(note->allNormalHighTide.empty());
  EXPECT_EQ(note->goNoteItem, note->allNormalHighTide[0]);
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 2; }, 400));
  float before = note->transform().position().z;
  Frames(1);
  EXPECT_TRUE(theme->IsLowTide()) << "the second mark switches back";
  EXPECT_EQ(note->goNoteItem, note->allNormalLowTide[0]);
  EXPECT_NEAR(note->transform().position().z, before - runner->NoteSpeed() / 60, 0.05f) << "the swap does not move it";
}

TEST_F(ThemeSchedule, TheSpeedRampRunsOnlyInTheWindowBeforeTheFirstMark) {
  Play({{kRate * 3, kRate * 3, 88}, {kRate * 6, kRate * 6, 0, "1000"}}, 8);
  // The test song ramps from 10 to 14 units/s over Time5 (1 s) before the mark.
  RhythmGameControllerTestAccess::SetSpeeds(*runner, 10, 14);
  ASSERT_TRUE(RunUntil([&] { return runner->Player().GetProcessedSampleTime() >= kRate * 5 / 2; }, 400));
  EXPECT_NEAR(runner->LevelSpeed(), 12, 0.3f);
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 1; }, 400));
  float after = runner->LevelSpeed();
  EXPECT_NEAR(after, 14, 0.3f);
  Frames(60);
  EXPECT_EQ(runner->LevelSpeed(), after) << "no ramp after the first mark";
}

}  // namespace
}  // namespace trilane::test
