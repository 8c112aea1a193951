/*
 * Checks how a chart's events become notes on three lanes, first through the static steps of
 * ChartBuilder and then through a running game. Read splits raw events into notes, a theme
 * schedule and an end sample, and PlaceOnLanes then chooses lanes in chart order and sorts by
 * start. A lane choice depends on the lanes of the note before it and on the random source, so the
 * tests fix seeds or copy the source to get repeatable draws. PlacedBySorting is a plain second
 * version of the placement, and both the direct tests and the rebuild test compare against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/play/ChartBuilder.h"
#include "game/play/LaneController.h"
#include "platform/engine/core/RandomSource.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

// Gathers the lanes that 200 draws give after the same previous note. Comparing the whole set
// catches a forbidden lane as well as an allowed one that never comes up, and the fixed seed makes
// each run repeat the same draws.
std::set<int> SingleOutcomes(const std::vector<int>& previous) {
  engine::RandomSource random(11);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ChartBuilder::NewRandomSingleTrack(previous, random));
  return seen;
}

// The pairs are ordered, so {0, 1} and {1, 0} count as different outcomes.
std::set<std::pair<int, int>> DoubleOutcomes(const std::vector<int>& previous) {
  engine::RandomSource random(12);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ChartBuilder::NewRandomMultipleTrack(previous, random));
  return seen;
}

// Lanes chosen in chart order, then a stable sort by start: what a placement must come to.
std::vector<NewChartEvent> PlacedBySorting(const std::vector<NewChartEvent>& notes, engine::RandomSource& random) {
  std::vector<NewChartEvent> placed;
  // Lanes of the last placed note: empty before the first, one after a single, two after a double.
  // A code that is neither single nor double leaves it alone and takes no draw, so the next note
  // is chosen as if that event were absent.
  std::vector<int> used;
  for (const NewChartEvent& e : notes) {
    if (chart_code::IsSingle(e.GetIntValue)) {
      const int lane = ChartBuilder::NewRandomSingleTrack(used, random);
      used = {lane};
      placed.push_back({e.GetIntValue, e.StartSample, e.EndSample, lane, false});
    } else if (chart_code::IsDouble(e.GetIntValue)) {
      const auto [a, b] = ChartBuilder::NewRandomMultipleTrack(used, random);
      used = {a, b};
      // A double turns into two events with the same times, pushed together, so the stable sort
      // keeps them side by side with lane a first.
      placed.push_back({e.GetIntValue, e.StartSample, e.EndSample, a, true});
      placed.push_back({e.GetIntValue, e.StartSample, e.EndSample, b, true});
    }
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const NewChartEvent& x, const NewChartEvent& y) { return x.StartSample < y.StartSample; });
  return placed;
}

// Giving both end iterators makes lists of different length unequal instead of reading past the
// shorter one.
bool Same(const std::vector<NewChartEvent>& a, const std::vector<NewChartEvent>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NewChartEvent& x, const NewChartEvent& y) {
    return x.GetIntValue == y.GetIntValue && x.StartSample == y.StartSample && x.EndSample == y.EndSample &&
           x.Track == y.Track && x.IsDouble == y.IsDouble;
  });
}

TEST(LaneChoice, SingleAlternatesMiddleAndSideAndTakesTheLaneADoubleLeftFree) {
  struct Case {
    std::vector<int> previous;
    std::set<int> lanes;
  };
  // The lanes 0, 1 and 2 add up to 3, so the lane a double left free is 3 minus its two lanes:
  // after {0, 2} it is 1. The order within the previous pair doesn't matter, as {1, 0} shows by
  // giving 2.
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
  // When the free lane is the middle itself, it is paired with either side, which is why {0, 2}
  // alone among the doubles has two outcomes.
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

// Notes and marks are collected separately, so each list keeps the track order on its own. The end
// sample is a single value that a later end mark overwrites: with marks at 10 and 30 it is 30,
// though the schedule keeps both.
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
  // The tap and the hold give one event each, the double gives two and code 99 gives none: 1 + 1 +
  // 2 = 4.
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].GetIntValue, chart_code::kHold);
  EXPECT_EQ(placed[1].StartSample, 200);
  EXPECT_EQ(placed[2].StartSample, 200);
  EXPECT_TRUE(placed[1].IsDouble && placed[2].IsDouble);
  EXPECT_NE(placed[1].Track, placed[2].Track);
  // The tap comes first in the chart but starts last, so it sorts to index 3. The double had to
  // avoid its lane: a tap on 1 puts the double on 0 and 2, and 3 - 0 - 2 gives 1 again.
  EXPECT_EQ(placed[3].Track, 3 - placed[1].Track - placed[2].Track) << "placed in chart order, before the sort";
}

// Whatever order a chart's notes come in (in order, out of order, many on one sample, doubles
// among them, codes that are no note), placing them gives the notes and lanes that choosing in
// chart order and sorting stably gives, into a fresh list or one already holding a chart.
TEST(ChartRead, PlacementIsTheStableSortOfTheLanesChosenInChartOrder) {
  engine::RandomSource shape(3);
  // Holds shape by reference, so each call goes on from the draws of the one before. Reordering
  // the calls changes the charts that are tested.
  auto chart = [&shape](int n, bool ordered) {
    const int codes[] = {chart_code::kTap, chart_code::kDoubleTap, chart_code::kHold, 99};
    std::vector<NewChartEvent> notes;
    int at = 0;
    for (int i = 0; i < n; ++i) {
      at += shape.Range(0, 3) * 100;  // often several on one sample
      // An unordered chart picks each start from the multiples of 100 below n * 100, so starts go
      // back and forth and can also coincide.
      const int start = ordered ? at : shape.Range(0, n) * 100;
      notes.push_back({codes[shape.Range(0, 4)], start, start + shape.Range(0, 2) * 50, 0, false});
    }
    return notes;
  };
  const std::vector<NewChartEvent> cases[] = {{}, chart(1, true), chart(7, false), chart(2000, true), chart(2000, false)};
  // Begins with 50 unrelated notes and afterwards holds the result of the previous case. The empty
  // first case therefore checks that old notes are cleared, and the later ones that they are
  // replaced.
  std::vector<NewChartEvent> reused = chart(50, true);
  for (const std::vector<NewChartEvent>& notes : cases) {
    SCOPED_TRACE(std::to_string(notes.size()) + " notes");
    // Three sources with one seed give the reference and both forms of PlaceOnLanes the same
    // draws.
    engine::RandomSource a(21), b(21), c(21);
    const std::vector<NewChartEvent> expected = PlacedBySorting(notes, a);
    EXPECT_TRUE(Same(ChartBuilder::PlaceOnLanes(notes, b), expected));
    ChartBuilder::PlaceOnLanes(notes, c, reused);
    EXPECT_TRUE(Same(reused, expected));
    // The next values agree when both sources have advanced equally far, so an extra or a missing
    // draw shows here even if the lanes came out the same.
    EXPECT_EQ(b.NextU64(), a.NextU64()) << "as many lane draws";
  }
}

TEST(ChartRead, AChartEndsWithItsAudioWithoutAnEndMarkOrWithOnePastTheClip) {
  struct Case {
    std::optional<int> endSample;
    int clipEnd;
    bool withAudio;
  };
  // The audio ends the chart when the clip has a length and the end mark is absent or lies beyond
  // it. A mark exactly at the clip's end still counts, and a clip end of 0 never takes over, even
  // without a mark.
  const Case cases[] = {{std::nullopt, 100, true}, {50, 100, false}, {100, 100, false},
                        {150, 100, true},          {std::nullopt, 0, false}, {150, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ChartBuilder::EndsWithAudio(c.endSample, c.clipEnd), c.withAudio)
        << c.endSample.value_or(-1) << " / " << c.clipEnd;
  std::vector<NewChartEvent> notes = {{1, 90, 90, 0, false}, {16, 90, 100, 0, false}, {16, 95, 110, 0, false}};
  // A note is judged by its end, not its start: the one from 95 to 110 begins inside the clip but
  // is dropped, and the result is the number dropped.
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
  // The theme change and the end mark are not notes, so they take no index here and the indices
  // below count placed notes alone.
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
  // The list covers all seven events under the same indices as NewEvents, even though it is read
  // from a single lane.
  ASSERT_EQ(lane->longPressInfo.size(), 7u);
  EXPECT_EQ(lane->longPressInfo[0], LongPressType::None);
  EXPECT_EQ(lane->longPressInfo[3], LongPressType::First);
  EXPECT_EQ(lane->longPressInfo[4], LongPressType::End);
  EXPECT_EQ(lane->longPressInfo[5], LongPressType::First);
  ASSERT_EQ(lane->longPressLength.count(3), 1u);
  // The hold runs from kRate * 3 to kRate * 4, so its length is one second times the note speed.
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
  // With 40 singles alternating middle and side, 20 of them choose between two sides. All of those
  // choices would have to repeat for the two lists to match.
  EXPECT_NE(first, again);
  // Starts at the second note because the first may take any lane. Of two neighbours exactly one
  // has to be on lane 1.
  for (size_t i = 1; i < again.size(); ++i)
    EXPECT_TRUE((again[i - 1] == 1) != (again[i] == 1)) << "singles alternate middle and side at " << i;
}

// A rebuild (a restart) places the whole chart again: the same notes, lanes and draws as placing
// the song's notes from scratch with the random source as it stood.
TEST_F(ChartBuild, ARebuildIsAFullPlacementOfTheSongsNotes) {
  std::vector<ChartEvent> chart;
  // Every fifth note is a double, so the 60 notes come to 48 singles and 12 doubles, or 72 placed
  // events.
  for (int i = 1; i <= 60; ++i) chart.push_back({kRate * i / 4, kRate * i / 4, i % 5 == 0 ? 8 : 1});
  chart.push_back({kRate * 30, kRate * 30, 0, "1000"});
  Play(chart, 40);
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    SCOPED_TRACE(rebuild);
    // A copy, taken before InitializeEvents draws from the engine's source, so the expected
    // placement starts from the same state without moving the engine's own.
    engine::RandomSource random = eng->random();
    const ChartBuilder::Marks marks = ChartBuilder::Read(runner->GetChart()->GetTrackAtIndex(0)->GetAllEvents());
    const std::vector<NewChartEvent> expected = PlacedBySorting(marks.notes, random);
    runner->InitializeEvents();
    EXPECT_TRUE(Same(runner->NewEvents(), expected));
    // Equal next values show that the rebuild used as many draws as a full placement. This takes
    // one more value from the engine's source, which does no harm because the next round copies it
    // afresh.
    EXPECT_EQ(eng->random().NextU64(), random.NextU64());
  }
  // Another song is read for itself, not served the last one's notes.
  Play({{kRate, kRate, 8}, {kRate * 2, kRate * 3, 16}, {kRate * 3, kRate * 3, 16}}, 10);
  // The double gives two events, and the hold and its end piece one each. The end piece sorts
  // last, at kRate * 3.
  ASSERT_EQ(runner->NewEvents().size(), 4u);
  EXPECT_TRUE(runner->NewEvents()[0].IsDouble);
  EXPECT_EQ(runner->NewEvents()[3].StartSample, kRate * 3);
}

}  // namespace
}  // namespace trilane::test
