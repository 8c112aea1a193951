#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/Time.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class NoteClock : public PlayRig {
 protected:
  // Where the music clock puts `note` now.
  float ClockZ(const NoteObject& note) const {
    double samples = static_cast<double>(runner->DelayedSampleTime()) - note.trackedEvent.StartSample;
    return runner->rhythmLine->GetRhythmPoint(note.track).z -
           static_cast<float>(samples * runner->NoteSpeed() / runner->SampleRate());
  }
  // The largest distance of an unjudged note from where the clock puts it.
  float WorstOffClock() const {
    float worst = 0;
    for (NoteObject* note : runner->NoteObjectsEvent())
      worst = std::max(worst, std::fabs(note->transform().position().z - ClockZ(*note)));
    return worst;
  }
};

class AutoNoteClock : public NoteClock {
 protected:
  void SetUp() override {
    NoteClock::SetUp();
    RunSettings settings;
    settings.autoplay = true;
    RhythmGameController::Configure(settings);
  }
  void TearDown() override {
    RhythmGameController::Configure({});
    NoteClock::TearDown();
  }
};

// Copies taken again from their pool move with the music from the frame they spawn, like fresh ones.
TEST_F(AutoNoteClock, EveryNoteIsWhereTheMusicIsOnEveryFrame) {
  std::vector<ChartEvent> chart;
  for (int i = 0; i < 12; ++i) chart.push_back({kRate * 2 + i * kRate / 2, kRate * 2 + i * kRate / 2, 1});
  Play(chart, 9);
  float worst = 0;
  int seen = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    seen += static_cast<int>(runner->NoteObjectsEvent().size());
    worst = std::max(worst, WorstOffClock());
  }
  EXPECT_GT(seen, 0);
  EXPECT_LT(worst, 1e-3f);
}

// A frame far longer than the longest step of game time (a stall): the music went on, and so did
// the notes.
TEST_F(NoteClock, AfterAStallNotesAreWhereTheMusicIs) {
  Play({{kRate * 3, kRate * 3, 1}, {kRate * 4, kRate * 4, 1}}, 6);
  ASSERT_TRUE(RunUntil([&] { return NoteAt(1) != nullptr; }, 600));
  const int before = runner->DelayedSampleTime();
  eng->RunFrame(0.5);
  EXPECT_NEAR(runner->DelayedSampleTime() - before, kRate / 2, 2) << "the music played through the stall";
  EXPECT_LT(WorstOffClock(), 1e-3f);
  Frames(3);
  EXPECT_LT(WorstOffClock(), 1e-3f);
}

// A touch is judged where the note was when the finger landed, not where the frame that handles
// it finds the note: here on the line in the middle of a long frame, while the last frame showed
// it 1.5 units above (beyond the Perfect band) and the frame's end puts it as far below.
TEST_F(NoteClock, ATouchIsJudgedAtItsOwnTimeBetweenTwoFrames) {
  JudgmentLog judgments;
  const std::string logPath = (base / "judgments.log").string();
  ASSERT_TRUE(judgments.Open(logPath));
  RhythmGameControllerTestAccess::SetJudgmentLog(*runner, &judgments);
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  ASSERT_TRUE(RunUntil([&] { return runner->DelayedSampleTime() >= kRate * 3 - kRate * 3 / 20; }, 600));
  NoteObject* note = NoteAt(0);
  ASSERT_NE(note, nullptr);
  ASSERT_GT(note->transform().position().z - LineZ(), runner->rhythmLine->faultTolerant);
  const double shown = engine::Time::frameStamp();
  const double early = (kRate * 3 - runner->DelayedSampleTime()) / static_cast<double>(kRate);
  const engine::Vector2 point = ScreenOf(runner->rhythmLine->GetRhythmPoint(note->track));
  eng->input().Push({0, engine::TouchPhase::Began, point, shown + early});
  eng->RunFrame(0.3);
  EXPECT_TRUE(note->IsDisableNoteObject());
  EXPECT_EQ(runner->Score(), cache->NotePrefectScore) << "judged on the line, where the note was then";
  std::ifstream in(logPath);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find(" offsetMs=+0.0"), std::string::npos) << line;
  RhythmGameControllerTestAccess::SetJudgmentLog(*runner, nullptr);
}

// Each hit tells the screens its lane, grade and offset from the note's time (the offset the
// record keeps), and a note let go by tells nothing.
TEST_F(NoteClock, AHitTellsItsLaneGradeAndOffsetAndAMissTellsNothing) {
  std::vector<HitTiming> heard;
  Subscription hits = runner->hitTimed.Connect([&](const HitTiming& hit) { heard.push_back(hit); });
  Play({{kRate * 3, kRate * 3, 1}, {kRate * 4, kRate * 4, 1}}, 6);
  ASSERT_TRUE(RunUntil([&] { return runner->DelayedSampleTime() >= kRate * 3 - kRate / 20; }, 600));
  NoteObject* note = NoteAt(0);
  ASSERT_NE(note, nullptr);
  const int lane = note->track;
  // The lane's key 30 ms after the note's time, inside the next (long) frame.
  const double late = (kRate * 3 + 0.030 * kRate - runner->DelayedSampleTime()) / static_cast<double>(kRate);
  eng->input().LaneKey(lane, 0, true, engine::Time::frameStamp() + late);
  eng->RunFrame(0.3);
  eng->input().LaneKey(lane, 0, false, -1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].lane, lane);
  EXPECT_EQ(heard[0].grade, ComboType::Prefect);
  EXPECT_NEAR(heard[0].offsetMs, 30.0, 0.1);
  ASSERT_EQ(runner->Record().hitOffsetsMs.size(), 1u);
  EXPECT_EQ(runner->Record().hitOffsetsMs[0], heard[0].offsetMs);
  EXPECT_EQ(heard[0].at.x, runner->rhythmLine->GetRhythmPoint(lane).x);
  ASSERT_TRUE(RunUntil([&] { return runner->Record().miss > 0; }, 600));
  EXPECT_EQ(heard.size(), 1u) << "the missed note tells nothing";
}

}  // namespace
}  // namespace trilane::test
