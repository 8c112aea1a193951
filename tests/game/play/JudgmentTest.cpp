#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/SceneValues.h"
#include "game/play/NoteLongPress.h"
#include "game/play/NoteTap.h"
#include "platform/engine/render/DrawList.h"
#include "tests/game/play/PlayTestRig.h"
#include "tests/support/TestPaths.h"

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
  // Puts `note` `ms` milliseconds before its judgment point (negative: past it) at the running
  // note speed. The runner reads input before the notes move, so a key pressed now meets it there.
  void PlaceAtMs(NoteObject* note, float ms) {
    engine::Vector3 p = note->transform().position();
    float lane = runner->rhythmLine->GetRhythmPoint(note->track).z;
    note->transform().SetPosition({p.x, p.y, lane + ms / 1000 * runner->NoteSpeed()});
  }
  // A lane key pressed for one frame and released.
  void PressKey(int lane) {
    eng->input().LaneKey(lane, 0, true);
    Frames(1);
    eng->input().LaneKey(lane, 0, false);
  }
  // The score a grade is worth (none: nothing was hit).
  int Award(ComboType grade) const {
    return grade == ComboType::Prefect ? cache->NotePrefectScore : grade == ComboType::Great ? cache->NoteGreatScore : 0;
  }
  // Where `word` is drawn this frame: the centre of its text run, or nothing.
  std::optional<engine::Vector2> DrawnAt(const std::string& word) {
    engine::DrawList list;
    eng->Render(list);
    for (const engine::TextRun& run : list.texts)
      if (run.text == word) {
        float w = eng->textMetrics().Measure(run.text, run.style, run.size).x;
        return engine::Vector2{run.topLeft.x + w / 2, run.topLeft.y - run.size / 2};
      }
    return std::nullopt;
  }
};

// The level scene with the shipped scene values, for the tuning a player meets.
class ShippedJudgment : public Judgment {
 public:
  void SetUp() override {
    values = std::make_unique<SceneValues>(Content());
    Judgment::SetUp();
  }
  static std::filesystem::path Content() { return std::filesystem::path(TRILANE_SOURCE_DIR) / "content"; }

  struct KeyCase {
    float ms;  // before the note's start sample (negative: after it)
    ComboType grade;  // None: the key hits nothing
  };
  // One tap a second, each met by a lane key at its case's offset, at `speed` units per second.
  void ExpectKeyGrades(float speed, const std::vector<KeyCase>& cases) {
    std::vector<ChartEvent> chart;
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) chart.push_back({kRate * (3 + i), kRate * (3 + i), 1});
    PlayAtSpeed(chart, 4.0 + static_cast<double>(cases.size()), speed);
    RhythmGameControllerTestAccess::Hp(*runner) = 100;
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
      const KeyCase& c = cases[static_cast<size_t>(i)];
      NoteObject* note = RunUntilNear(i, 3);
      ASSERT_NE(note, nullptr) << i;
      PlaceAtMs(note, c.ms);
      int before = runner->Score();
      PressKey(note->track);
      EXPECT_EQ(runner->Score() - before, Award(c.grade)) << c.ms << " ms at " << speed << " units/s";
      EXPECT_EQ(note->IsDisableNoteObject(), c.grade != ComboType::None) << c.ms << " ms at " << speed << " units/s";
    }
  }

  std::unique_ptr<SceneValues> values;
};

TEST_F(ShippedJudgment, ThePerfectBandSpansAbout50MsAtTheMedianBaseSpeed) {
  std::ifstream file(Content() / "Assets/_Data/Json/datatable_level.json");
  nlohmann::json table = nlohmann::json::parse(file);
  std::vector<float> speeds;
  for (const auto& [id, row] : table.items()) speeds.push_back(row["baseSpeed"].get<float>());
  ASSERT_FALSE(speeds.empty());
  std::sort(speeds.begin(), speeds.end());
  size_t n = speeds.size();
  float median = n % 2 ? speeds[n / 2] : (speeds[n / 2 - 1] + speeds[n / 2]) / 2;
  // The first pass plays the row's base speed as it is.
  PlayAtSpeed({}, 2, median);
  EXPECT_FLOAT_EQ(runner->NoteSpeed(), median);
  EXPECT_NEAR(runner->rhythmLine->faultTolerant / runner->NoteSpeed(), 0.050f, 0.003f);
}

// Keys judge by time: Perfect inside the band, Great up to 120 ms either side, nothing further.
TEST_F(ShippedJudgment, ALaneKeyGradesTheNearestNoteOfItsLaneByItsTimeFromTheLine) {
  ExpectKeyGrades(10, {{0, ComboType::Prefect},
                       {30, ComboType::Prefect},
                       {-30, ComboType::Prefect},
                       {100, ComboType::Great},
                       {-100, ComboType::Great},
                       {115, ComboType::Great},
                       {150, ComboType::None},
                       {-150, ComboType::None}});
}

// The window follows the running speed: at the top speed the 120 ms reach is longer in world
// units, while the Perfect band (world units) is shorter in time.
TEST_F(ShippedJudgment, ALaneKeysGreatWindowHoldsAtTheTopSpeed) {
  ExpectKeyGrades(16.8f, {{20, ComboType::Prefect},
                          {40, ComboType::Great},
                          {100, ComboType::Great},
                          {-110, ComboType::Great},
                          {140, ComboType::None},
                          {-140, ComboType::None}});
}

TEST_F(ShippedJudgment, ALaneKeyTakesTheNearerOfTwoNotesOnItsLane) {
  // Singles alternate middle and side, so indices 0 and 2 or 1 and 3 share the middle lane.
  std::vector<ChartEvent> chart;
  for (int i = 0; i < 4; ++i) chart.push_back({kRate * 3 + i * kRate / 10, kRate * 3 + i * kRate / 10, 1});
  Play(chart, 6);
  int first = runner->NewEvents()[0].Track == 1 ? 0 : 1;
  NoteObject* later = RunUntilNear(first + 2, 3);
  NoteObject* earlier = NoteAt(first);
  ASSERT_NE(later, nullptr);
  ASSERT_NE(earlier, nullptr);
  PlaceAtMs(earlier, -90);
  PlaceAtMs(later, 20);
  PressKey(1);
  EXPECT_TRUE(later->IsDisableNoteObject());
  EXPECT_FALSE(earlier->IsDisableNoteObject());
  EXPECT_EQ(runner->Score(), cache->NotePrefectScore);
}

TEST_F(ShippedJudgment, ALaneKeyGradesAHoldsHeadAndHoldsItWhileTheKeyIsDown) {
  // Two holds (each with its end piece): the first held to its end, the second let go early.
  Play({{kRate * 3, kRate * 4, 16}, {kRate * 4, kRate * 4, 16}, {kRate * 5, kRate * 6, 16}, {kRate * 6, kRate * 6, 16}},
       9);
  NoteObject* first = RunUntilNear(0, 3);
  ASSERT_NE(first, nullptr);
  PlaceAtMs(first, -80);  // pressed late: a Great head
  eng->input().LaneKey(first->track, 0, true);
  Frames(1);
  EXPECT_EQ(runner->Score(), cache->NoteGreatScore);
  ASSERT_TRUE(RunUntil([&] { return static_cast<NoteLongPress*>(first)->isStart; }, 200));
  EXPECT_EQ(runner->Score(), 2 * cache->NoteGreatScore) << "held to its end";
  eng->input().LaneKey(first->track, 0, false);

  NoteObject* second = RunUntilNear(2, 3);
  ASSERT_NE(second, nullptr);
  PlaceAtMs(second, 10);
  eng->input().LaneKey(second->track, 0, true);
  Frames(10);
  eng->input().LaneKey(second->track, 0, false);
  Frames(120);
  EXPECT_EQ(runner->Score(), 2 * cache->NoteGreatScore + cache->NotePrefectScore) << "let go: the head only";
  EXPECT_EQ(runner->HP(), 3);
}

// What the screens hear of each hit names the lane of the note that was hit: the theme's hit
// effects play there.
TEST_F(ShippedJudgment, EveryHitIsToldWithTheLaneOfItsNote) {
  std::vector<ChartEvent> chart;
  for (int i = 0; i < 8; ++i) chart.push_back({kRate * (3 + i), kRate * (3 + i), 1});
  chart.push_back({kRate * 11, kRate * 12, 16});  // a hold and its end piece
  chart.push_back({kRate * 12, kRate * 12, 16});
  Play(chart, 15);
  std::vector<int> told;
  Subscription judged = runner->judged.Connect([&](const RunJudgment& j) {
    if (j.grade != ComboType::None) told.push_back(j.lane);
  });
  std::vector<int> lanes;
  for (int i = 0; i < 9; ++i) {
    NoteObject* note = RunUntilNear(i, 3);
    ASSERT_NE(note, nullptr) << i;
    PlaceAtMs(note, i % 2 ? 0 : 90);  // Perfects and Greats
    lanes.push_back(note->track);
    PressKey(note->track);
  }
  EXPECT_EQ(told, lanes);
  EXPECT_NE(std::count(lanes.begin(), lanes.end(), 0), static_cast<long>(lanes.size())) << "the chart used one lane";
}

// Perfect and Great by key, then a tap nobody plays: each word is drawn over its own lane.
TEST_F(ShippedJudgment, EveryJudgmentShowsItsWordOverItsLane) {
  Play({{kRate * 3, kRate * 3, 1}, {kRate * 4, kRate * 4, 1}, {kRate * 5, kRate * 5, 1}}, 8);
  struct Case {
    float ms;
    const char* word;
  };
  const Case cases[] = {{0, "Perfect"}, {90, "Great"}};
  for (int i = 0; i < 2; ++i) {
    NoteObject* note = RunUntilNear(i, 3);
    ASSERT_NE(note, nullptr);
    PlaceAtMs(note, cases[i].ms);
    PressKey(note->track);
    std::optional<engine::Vector2> at = DrawnAt(cases[i].word);
    ASSERT_TRUE(at.has_value()) << cases[i].word;
    EXPECT_NEAR(at->x, LinePoint(note->track).x, 4) << cases[i].word << " on lane " << note->track;
  }
  NoteObject* missed = RunUntilNear(2, 3);
  ASSERT_NE(missed, nullptr);
  ASSERT_TRUE(RunUntil([&] { return runner->HP() == 2; }, 300));
  std::optional<engine::Vector2> at = DrawnAt("Miss");
  ASSERT_TRUE(at.has_value()) << "the miss is shown, not only the lost heart";
  EXPECT_NEAR(at->x, LinePoint(missed->track).x, 4) << "on lane " << missed->track;
  EXPECT_GT(at->y, LinePoint(missed->track).y) << "above its judgment point";
}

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

// A key reaches keyGreatSeconds of travel at the given speed, never less than the Perfect band.
TEST_F(Judgment, KeyGradeByDistanceAndSpeed) {
  Play({}, 2);
  RhythmLine& line = *runner->rhythmLine;
  float L = LineZ(), ft = line.faultTolerant, reach10 = line.keyGreatSeconds * 10;
  ASSERT_GT(reach10, ft);
  struct Case {
    float dz, speed;
    ComboType grade;
  };
  const Case cases[] = {{ft, 10, ComboType::Prefect},           {-ft, 10, ComboType::Prefect},
                        {ft + 0.01f, 10, ComboType::Great},     {-reach10, 10, ComboType::Great},
                        {reach10 + 0.01f, 10, ComboType::None}, {ft, 1, ComboType::Prefect},
                        {ft + 0.01f, 1, ComboType::None}};
  for (const Case& c : cases)
    EXPECT_EQ(line.KeyGrade(L + c.dz, 1, c.speed), c.grade) << c.dz << " units at " << c.speed << " units/s";
  EXPECT_EQ(line.shownGrades.size(), 0u) << "asking changes nothing";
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
  EXPECT_EQ(runner->LastDeathType(), RhythmItmeType::Short);
  Frames(30);  // the rewind
  EXPECT_NE(NoteAt(0), nullptr) << "still on screen during the rewind";
  ASSERT_TRUE(RunUntil([&] { return runner->HP() == 3; }, 200)) << "restarted with full hearts";
  EXPECT_EQ(runner->PendingEventIdx(), 0);
  EXPECT_TRUE(runner->MissTimes().empty());
  EXPECT_TRUE(runner->Playing());
}

}  // namespace
}  // namespace trilane::test
