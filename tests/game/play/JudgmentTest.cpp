#include <gtest/gtest.h>

#include <cmath>

#include "game/play/NoteLongPress.h"
#include "game/play/NoteTap.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class Judgment : public PlayRig {
 public:
  // Runs until note `index` is out and within `z` of the line (above it by at most `z`).
  NoteObject* RunUntilNear(int index, float z) {
    NoteObject* note = nullptr;
    RunUntil(
        [&] {
          note = NoteAt(index);
          return note && note->transform().position().z <= LineZ() + z;
        },
        600);
    return note;
  }
  engine::Vector2 LinePoint(int lane) const { return ScreenOf(runner->rhythmLine->GetRhythmPoint(lane)); }
};

// A tap at 3 s at the given music speed: spawned one travel time ahead, above the top edge, and on
// its judgment point when its start sample plays.
void ExpectOnItsPointAtItsStartSample(Judgment& t) {
  RhythmGameController* runner = t.runner;
  double travel = (runner->lanesNode->transform.position().z - t.LineZ()) / runner->NoteSpeed();
  EXPECT_EQ(runner->GetSpawnSampleOffset(), static_cast<int>(travel * kRate));
  ASSERT_TRUE(t.RunUntil([&] { return t.NoteAt(0) != nullptr; }, 600));
  EXPECT_LT(kRate * 3, runner->DelayedSampleTime() + runner->GetSpawnSampleOffset());
  EXPECT_GT(t.NoteAt(0)->transform().position().z, runner->rhythmLine->screenUp) << "appears above the top edge";

  ASSERT_TRUE(t.RunUntil([&] { return runner->DelayedSampleTime() >= kRate * 3; }, 600));
  NoteObject* note = t.NoteAt(0);
  ASSERT_NE(note, nullptr);
  float expected = t.LineZ() - static_cast<float>(runner->DelayedSampleTime() - kRate * 3) / kRate * runner->NoteSpeed();
  EXPECT_NEAR(note->transform().position().z, expected, 0.2f);
  EXPECT_FLOAT_EQ(note->transform().position().x, runner->rhythmLine->GetRhythmPoint(note->track).x);
}

TEST_F(Judgment, NoteSpawnsTravelTimeAheadAndIsOnItsPointAtItsStartSample) {
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  ExpectOnItsPointAtItsStartSample(*this);
}

TEST_F(Judgment, AtAFasterMusicSpeedTheNoteStillMeetsItsStartSample) {
  cache->MusicUpParam = {1.25f};
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  ExpectOnItsPointAtItsStartSample(*this);
}

TEST_F(Judgment, PerfectBandEdgesAndAGreatNearTheTop) {
  Play({}, 2);
  RhythmLine& line = *runner->rhythmLine;
  float L = LineZ();
  float ft = line.faultTolerant;
  struct Case {
    float z;
    ComboType grade;
  };
  const Case cases[] = {{L, ComboType::Prefect},           {L + ft, ComboType::Prefect},
                        {L - ft, ComboType::Prefect},      {L + ft + 0.01f, ComboType::Great},
                        {L - ft - 0.01f, ComboType::Great}, {line.screenUp - 0.5f, ComboType::Great}};
  for (const Case& c : cases) EXPECT_EQ(line.IsGreatCombo(c.z, 1, nullptr), c.grade) << "z " << c.z - L << " from the line";
}

TEST_F(Judgment, ATapNearTheTopOfTheScreenIsAGreatHit) {
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  NoteObject* note = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        note = NoteAt(0);
        return note && note->transform().position().z < runner->rhythmLine->screenUp - 1;
      },
      600));
  Touch(0, engine::TouchPhase::Began, ScreenOf(note->transform().position()));
  Frames(1);
  EXPECT_TRUE(note->IsDisableNoteObject());
  EXPECT_EQ(runner->Score(), cache->NoteGreatScore);
  EXPECT_EQ(runner->HP(), 3);
}

TEST_F(Judgment, ALaneKeyAtTheJudgmentPointHitsANoteAtTheEdgeOfThePerfectBand) {
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  NoteObject* note = RunUntilNear(0, runner->rhythmLine->faultTolerant - 0.05f);
  ASSERT_NE(note, nullptr);
  ASSERT_GT(note->transform().position().z, LineZ() + 0.5f);
  Touch(100, engine::TouchPhase::Began, LinePoint(note->track));
  Frames(1);
  EXPECT_TRUE(note->IsDisableNoteObject());
  EXPECT_EQ(runner->Score(), cache->NotePrefectScore);
}

TEST_F(Judgment, TouchesDoNothingWhilePaused) {
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  NoteObject* note = RunUntilNear(0, 3);
  ASSERT_NE(note, nullptr);
  runner->Pause(true);
  Touch(0, engine::TouchPhase::Began, ScreenOf(note->transform().position()));
  Frames(1);
  Touch(0, engine::TouchPhase::Ended, ScreenOf(note->transform().position()));
  Frames(1);
  EXPECT_FALSE(note->IsDisableNoteObject());
  runner->Pause(false);
  Touch(0, engine::TouchPhase::Began, ScreenOf(note->transform().position()));
  Frames(1);
  EXPECT_TRUE(note->IsDisableNoteObject());
}

TEST_F(Judgment, OneTouchOverTwoNotesTakesTheOneNearestWhereTheRayHit) {
  // Singles alternate middle and side, so indices 0 and 2 or 1 and 3 share the middle lane, 0.1 s
  // (one world unit) apart: their colliders overlap.
  std::vector<ChartEvent> chart;
  for (int i = 0; i < 4; ++i) chart.push_back({kRate * 3 + i * kRate / 20, kRate * 3 + i * kRate / 20, 1});
  Play(chart, 6);
  int first = runner->NewEvents()[0].Track == 1 ? 0 : 1;
  NoteObject* near = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        near = NoteAt(first + 2);
        return near && near->transform().position().z < LineZ() + 6;
      },
      600));
  NoteObject* far = NoteAt(first);
  ASSERT_NE(far, nullptr);
  Touch(0, engine::TouchPhase::Began, ScreenOf(near->transform().position()));
  Frames(1);
  EXPECT_TRUE(near->IsDisableNoteObject());
  EXPECT_FALSE(far->IsDisableNoteObject());
}

TEST_F(Judgment, FivePerfectsThenAGreat) {
  Play({}, 2);
  for (int i = 0; i < 5; ++i) runner->OnMatch(RhythmItmeType::None, ComboType::Prefect, nullptr);
  EXPECT_EQ(runner->Combo(), 5);
  runner->OnMatch(RhythmItmeType::None, ComboType::Great, nullptr);
  EXPECT_EQ(runner->Combo(), 0);
  EXPECT_EQ(runner->Score(), 5 * cache->NotePrefectScore + cache->NoteGreatScore);
  EXPECT_EQ(runner->CurrentGameData().Score, runner->Score());
}

class Holds : public Judgment {
 protected:
  void SetUp() override {
    Judgment::SetUp();
    Play({{kRate * 3, kRate * 4, 16}, {kRate * 4, kRate * 4, 16}}, 7);
  }
};

TEST_F(Holds, FullHoldEarnsTheHeadAndACompletionAward) {
  NoteObject* hold = RunUntilNear(0, 0.1f);
  ASSERT_NE(hold, nullptr);
  Touch(0, engine::TouchPhase::Began, LinePoint(hold->track));
  ASSERT_TRUE(RunUntil([&] { return static_cast<NoteLongPress*>(hold)->isStart; }, 200));
  EXPECT_EQ(runner->Score(), cache->NotePrefectScore + cache->NoteGreatScore);
  EXPECT_EQ(runner->Combo(), 1) << "the completion changes no combo";
  Frames(200);
  EXPECT_EQ(runner->HP(), 3);
}

TEST_F(Holds, ReleasedHoldKeepsOnlyTheHeadAward) {
  NoteObject* hold = RunUntilNear(0, 0.1f);
  ASSERT_NE(hold, nullptr);
  Touch(0, engine::TouchPhase::Began, LinePoint(hold->track));
  Frames(10);
  Touch(0, engine::TouchPhase::Ended, LinePoint(hold->track));
  Frames(200);
  EXPECT_EQ(runner->Score(), cache->NotePrefectScore);
  EXPECT_EQ(runner->HP(), 3);
}

TEST_F(Holds, UntouchedHoldCostsAHeartWhenItsEndCapLeavesTheScreen) {
  NoteObject* hold = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        hold = NoteAt(0);
        return hold && hold->transform().position().z < runner->rhythmLine->screenHeight;
      },
      600));
  EXPECT_EQ(runner->HP(), 3) << "the head has left, the end cap has not";
  ASSERT_TRUE(RunUntil([&] { return runner->HP() == 2; }, 120));
  EXPECT_LE(hold->TestZ(), runner->rhythmLine->screenHeight + 0.3f);
  EXPECT_EQ(runner->MissTimes().size(), 1u);
  EXPECT_EQ(runner->Score(), 0);
}

TEST_F(Judgment, TheMissAtOneHeartLeavesTheNoteOnScreenAndTheSongStartsOver) {
  Play({{kRate * 2, kRate * 2, 1}}, 5);
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return runner->HP() == 0; }, 600));
  NoteObject* fatal = NoteAt(0);
  ASSERT_NE(fatal, nullptr);
  EXPECT_FALSE(fatal->IsDisableNoteObject()) << "stays unjudged for the rewind";
  EXPECT_EQ(runner->CurMiss, fatal);
  EXPECT_FALSE(runner->TouchEnable);
  EXPECT_EQ(runner->DeathType, RhythmItmeType::Short);
  Frames(30);  // the rewind
  EXPECT_NE(NoteAt(0), nullptr) << "still on screen during the rewind";
  ASSERT_TRUE(RunUntil([&] { return runner->HP() == 3; }, 200)) << "restarted with full hearts";
  EXPECT_EQ(runner->PendingEventIdx(), 0);
  EXPECT_TRUE(runner->MissTimes().empty());
  EXPECT_TRUE(runner->Playing());
}

}  // namespace
}  // namespace trilane::test
