#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "game/play/ChartBuilder.h"
#include "game/play/LaneController.h"
#include "platform/engine/core/RandomSource.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

std::set<int> SingleOutcomes(const std::vector<int>& previous) {
  engine::RandomSource random(11);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ChartBuilder::NewRandomSingleTrack(previous, random));
  return seen;
}

std::set<std::pair<int, int>> DoubleOutcomes(const std::vector<int>& previous) {
  engine::RandomSource random(12);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ChartBuilder::NewRandomMultipleTrack(previous, random));
  return seen;
}

TEST(LaneChoice, SingleAlternatesMiddleAndSideAndTakesTheLaneADoubleLeftFree) {
  struct Case {
    std::vector<int> previous;
    std::set<int> lanes;
  };
  const Case cases[] = {
      {{}, {0, 1, 2}},  // first note: any lane
      {{1}, {0, 2}},    // after the middle: a side
      {{0}, {1}},       // after a side: the middle
      {{2}, {1}},
      {{0, 2}, {1}},    // after a double: the lane it left free
      {{1, 2}, {0}},
      {{1, 0}, {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(SingleOutcomes(c.previous), c.lanes) << "previous size " << c.previous.size();
}

TEST(LaneChoice, DoubleUsesTheOtherLanesAfterASingleAndFreeLanePlusMiddleAfterADouble) {
  using P = std::pair<int, int>;
  struct Case {
    std::vector<int> previous;
    std::set<P> pairs;
  };
  const Case cases[] = {
      {{}, {P{1, 2}, P{0, 2}, P{0, 1}}},
      {{0}, {P{1, 2}}},
      {{1}, {P{0, 2}}},
      {{2}, {P{0, 1}}},
      {{1, 2}, {P{0, 1}}},          // left 0 free
      {{0, 2}, {P{1, 0}, P{1, 2}}},  // left 1 free
      {{0, 1}, {P{1, 2}}},          // left 2 free
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleOutcomes(c.previous), c.pairs);
}

choreo::ChoreoEvent Event(int start, int end, std::variant<int, std::string> payload) {
  choreo::ChoreoEvent evt;
  evt.StartSample = start;
  evt.EndSample = end;
  if (auto* code = std::get_if<int>(&payload)) evt.payload = *code;
  else evt.payload = std::get<std::string>(payload);
  return evt;
}

TEST(ChartRead, NotesMarksAndTheEndMarkComeOutInTrackOrder) {
  using Mark = std::pair<int, bool>;  // sample, is the end mark
  struct Case {
    const char* what;
    std::vector<choreo::ChoreoEvent> events;
    std::vector<int> noteCodes;
    std::vector<Mark> schedule;
    int themeChanges;
    std::optional<int> endSample;
  };
  const Case cases[] = {
      {"a whole chart",
       {Event(10, 10, chart_code::kTap), Event(20, 20, chart_code::kThemeChange), Event(30, 40, chart_code::kDoubleHold),
        Event(50, 50, chart_code::kEndMark)},
       {chart_code::kTap, chart_code::kDoubleHold},
       {{20, false}, {50, true}},
       1,
       50},
      {"no end mark", {Event(10, 10, chart_code::kHold)}, {chart_code::kHold}, {}, 0, std::nullopt},
      {"two end marks: the last ends the pass, both close the schedule",
       {Event(10, 10, chart_code::kEndMark), Event(20, 20, chart_code::kThemeChange), Event(30, 30, chart_code::kEndMark)},
       {},
       {{10, true}, {20, false}, {30, true}},
       1,
       30},
      {"other codes are kept for the lane step, other texts are not",
       {Event(10, 10, 99), Event(20, 20, std::string("hello"))},
       {99},
       {},
       0,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartBuilder::Marks marks = ChartBuilder::Read(c.events);
    std::vector<int> codes;
    for (const NewChartEvent& n : marks.notes) codes.push_back(n.GetIntValue);
    std::vector<Mark> schedule;
    for (const ChartBuilder::ThemeMark& m : marks.schedule) schedule.emplace_back(m.sample, m.isEnd);
    EXPECT_EQ(codes, c.noteCodes);
    EXPECT_EQ(schedule, c.schedule);
    EXPECT_EQ(marks.themeChanges, c.themeChanges);
    EXPECT_EQ(marks.endSample, c.endSample);
  }
}

TEST(ChartRead, LanePlacementSplitsDoublesDropsOtherCodesAndSortsStably) {
  engine::RandomSource random(5);
  std::vector<NewChartEvent> notes = {{chart_code::kTap, 300, 300, 0, false},
                                      {99, 100, 100, 0, false},
                                      {chart_code::kDoubleTap, 200, 200, 0, false},
                                      {chart_code::kHold, 100, 150, 0, false}};
  std::vector<NewChartEvent> placed = ChartBuilder::PlaceOnLanes(notes, random);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].GetIntValue, chart_code::kHold);
  EXPECT_EQ(placed[1].StartSample, 200);
  EXPECT_EQ(placed[2].StartSample, 200);
  EXPECT_TRUE(placed[1].IsDouble && placed[2].IsDouble);
  EXPECT_NE(placed[1].Track, placed[2].Track);
  EXPECT_EQ(placed[3].Track, 3 - placed[1].Track - placed[2].Track) << "placed in chart order, before the sort";
}

TEST(ChartRead, AChartEndsWithItsAudioWithoutAnEndMarkOrWithOnePastTheClip) {
  struct Case {
    std::optional<int> endSample;
    int clipEnd;
    bool withAudio;
  };
  const Case cases[] = {{std::nullopt, 100, true}, {50, 100, false}, {100, 100, false},
                        {150, 100, true},          {std::nullopt, 0, false}, {150, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ChartBuilder::EndsWithAudio(c.endSample, c.clipEnd), c.withAudio)
        << c.endSample.value_or(-1) << " / " << c.clipEnd;
  std::vector<NewChartEvent> notes = {{1, 90, 90, 0, false}, {16, 90, 100, 0, false}, {16, 95, 110, 0, false}};
  EXPECT_EQ(ChartBuilder::DropPast(notes, 100), 1u);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].EndSample, 100) << "a note ending with the clip stays";
}

class ChartBuild : public PlayRig {};

TEST_F(ChartBuild, CodesBecomeLanedEventsPiecesAndTheThemeSchedule) {
  Play({{kRate * 1, kRate * 1, 1},
        {kRate * 2, kRate * 2, 8},
        {kRate * 3, kRate * 4, 16},
        {kRate * 4, kRate * 4, 16},
        {kRate * 5, kRate * 5, 88},
        {kRate * 6, kRate * 7, 32},
        {kRate * 7, kRate * 7, 99},             // unknown code: dropped
        {kRate * 7, kRate * 7, 0, "hello"},     // unknown text: dropped
        {kRate * 8, kRate * 8, 0, "1000"}},
       10);
  const auto& events = runner->NewEvents();
  ASSERT_EQ(events.size(), 7u);  // 1, 8 (two), 16, 16 end piece, 32 (two)
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].StartSample, events[i].StartSample);
  EXPECT_FALSE(events[0].IsDouble);
  EXPECT_TRUE(events[1].IsDouble && events[2].IsDouble);
  EXPECT_NE(events[1].Track, events[2].Track);
  EXPECT_NE(events[1].Track, events[0].Track) << "a double after a single takes the two other lanes";
  EXPECT_EQ(events[3].Track, 3 - events[1].Track - events[2].Track) << "a single after a double takes the free lane";
  EXPECT_EQ(runner->EndSample(), kRate * 8);
  EXPECT_EQ(runner->ChangeThemeNumber(), 1);

  LaneController* lane = runner->noteLanes[0];
  ASSERT_EQ(lane->longPressInfo.size(), 7u);
  EXPECT_EQ(lane->longPressInfo[0], LongPressType::None);
  EXPECT_EQ(lane->longPressInfo[3], LongPressType::First);
  EXPECT_EQ(lane->longPressInfo[4], LongPressType::End);
  EXPECT_EQ(lane->longPressInfo[5], LongPressType::First);
  ASSERT_EQ(lane->longPressLength.count(3), 1u);
  EXPECT_FLOAT_EQ(lane->longPressLength[3], 1.0f * runner->NoteSpeed()) << "one second of hold at the note speed";
  EXPECT_EQ(lane->longPressLength.count(4), 0u) << "an end piece has no length";
}

TEST_F(ChartBuild, RebuildKeepsTimesButDrawsLanesAgain) {
  std::vector<ChartEvent> chart;
  for (int i = 1; i <= 40; ++i) chart.push_back({kRate * i / 4, kRate * i / 4, 1});
  Play(chart, 12);
  std::vector<int> first, again;
  for (const auto& e : runner->NewEvents()) first.push_back(e.Track);
  runner->InitializeEvents();
  for (const auto& e : runner->NewEvents()) again.push_back(e.Track);
  ASSERT_EQ(first.size(), again.size());
  EXPECT_NE(first, again);
  for (size_t i = 1; i < again.size(); ++i)
    EXPECT_TRUE((again[i - 1] == 1) != (again[i] == 1)) << "singles alternate middle and side at " << i;
}

}  // namespace
}  // namespace trilane::test
