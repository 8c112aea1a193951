#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class Run : public PlayRig {};

TEST_F(Run, ProgressStaysWithinZeroAndOneAcrossTheEndMark) {
  Play({{kRate / 2, kRate / 2, 0, "1000"}}, 3);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    lowest = std::min(lowest, runner->GetMusicProgress());
    highest = std::max(highest, runner->GetMusicProgress());
  }
  EXPECT_TRUE(runner->GetIsSuccess());
  EXPECT_EQ(lowest, 0.0f);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(runner->CurrentGameData().Progress, runner->GetMusicProgress());
}

TEST_F(Run, InfiniteModeEndsAfterItsThirdPass) {
  Play({{kRate, kRate, 0, "1000"}}, 3);
  runner->SetIfiniteMode(true);
  std::vector<int> counts;
  std::vector<int> levels;
  int lastCount = 0;
  for (int i = 0; i < 6000 && runner->TouchEnable; ++i) {
    Frames(1);
    int count = runner->CurrentGameData().IfiniteCount;
    if (count != lastCount) {
      counts.push_back(count);
      levels.push_back(runner->SpeedUpLevel());
      lastCount = count;
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(runner->TouchEnable) << "the result is up";
  EXPECT_FALSE(runner->Playing());
  EXPECT_TRUE(runner->CurrentGameData().IsSuccess);
  EXPECT_TRUE(runner->CurrentGameData().IsIfiniteMode);
  EXPECT_FLOAT_EQ(runner->NoteSpeed(), 10 * cache->SpeedUpParam[2]);
}

TEST_F(Run, OutsideInfiniteModeTheFirstEndMarkEndsThePass) {
  Play({{kRate / 2, kRate / 2, 0, "1000"}}, 3);
  ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000));
  EXPECT_EQ(runner->SpeedUpLevel(), 0);
  EXPECT_EQ(runner->CurrentGameData().IfiniteCount, 0);
}

TEST_F(Run, PauseFreezesTheLeadIn) {
  Play({{kRate * 2, kRate * 2, 1}}, 4);
  Frames(10);
  float left = RhythmGameControllerTestAccess::LeadInLeft(*runner);
  ASSERT_GT(left, 0.5f);
  runner->Pause(true);
  Frames(120);
  EXPECT_FLOAT_EQ(RhythmGameControllerTestAccess::LeadInLeft(*runner), left);
  EXPECT_FALSE(runner->Audio().isPlaying());
  EXPECT_FALSE(runner->TouchEnable);
  runner->Pause(false);
  EXPECT_FALSE(runner->Audio().isPlaying()) << "resuming before the music began does not start it early";
  int frames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        ++frames;
        return runner->Audio().isPlaying();
      },
      120));
  EXPECT_NEAR(frames, left * 60, 2);
}

TEST_F(Run, RestartRebuildsTheSongAndWaitsAtItsStart) {
  Play({{kRate * 2, kRate * 2, 1}, {kRate * 3, kRate * 3, 0, "1000"}}, 4);
  ASSERT_TRUE(RunUntil([&] { return runner->PendingEventIdx() == 1; }, 600));
  runner->OnMatch(RhythmItmeType::None, ComboType::Prefect, nullptr);
  runner->RestartLevel();
  EXPECT_EQ(runner->Score(), 0);
  EXPECT_EQ(runner->PendingEventIdx(), 0);
  EXPECT_TRUE(runner->LiveNotes().empty());
  EXPECT_EQ(runner->CurSampleTime(), 0);
  EXPECT_EQ(runner->NewEvents().size(), 1u);
}

}  // namespace
}  // namespace trilane::test
