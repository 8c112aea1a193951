/*
 * Turns a song's choreography events into a chart of notes on lanes 0 to 2, in steps that keep no
 * state between calls. Read separates notes from marks; PlaceOnLanes then walks the notes once,
 * and the lanes each one takes limit the choice for the next. A random number is drawn only where
 * more than one choice is open, so an added or dropped draw shifts the later choices for the same
 * seed. The last two functions compare the chart with the audio's length.
 */
#include "game/play/ChartBuilder.h"

#include <algorithm>

#include "platform/choreography/Choreography.h"
#include "platform/engine/core/RandomSource.h"

namespace trilane {

ChartBuilder::Marks ChartBuilder::Read(const std::vector<choreo::ChoreoEvent>& events) {
  Marks marks;
  for (const choreo::ChoreoEvent& evt : events) {
    // The text is tested first, so an event carrying the end mark is not also read as a note.
    if (evt.GetTextValue() == chart_code::kEndMark) {
      marks.endSample = evt.StartSample;
      marks.schedule.push_back({evt.StartSample, true});
    } else if (evt.HasIntPayload()) {
      if (evt.GetIntValue() == chart_code::kThemeChange) {
        marks.schedule.push_back({evt.StartSample, false});
        ++marks.themeChanges;
      } else {
        marks.notes.push_back(NewChartEvent{evt.GetIntValue(), evt.StartSample, evt.EndSample, 0, false});
      }
    }
  }
  return marks;
}

std::vector<NewChartEvent> ChartBuilder::PlaceOnLanes(const std::vector<NewChartEvent>& notes,
                                                      engine::RandomSource& random) {
  std::vector<NewChartEvent> placed;
  PlaceOnLanes(notes, random, placed);
  return placed;
}

void ChartBuilder::PlaceOnLanes(const std::vector<NewChartEvent>& notes, engine::RandomSource& random,
                                std::vector<NewChartEvent>& placed) {
  // Emptied before `notes` is read, so the two must be different vectors.
  placed.clear();
  size_t count = 0;
  for (const NewChartEvent& evt : notes)
    count += chart_code::IsSingle(evt.GetIntValue) ? 1 : chart_code::IsDouble(evt.GetIntValue) ? 2 : 0;
  placed.reserve(count);
  // The lanes the last note took: one for a single, two for a double, none before the first.
  std::vector<int> used;
  used.reserve(2);
  for (const NewChartEvent& evt : notes) {
    if (chart_code::IsSingle(evt.GetIntValue)) {
      int lane = NewRandomSingleTrack(used, random);
      used.assign(1, lane);
      placed.push_back({evt.GetIntValue, evt.StartSample, evt.EndSample, lane, false});
    } else if (chart_code::IsDouble(evt.GetIntValue)) {
      auto [a, b] = NewRandomMultipleTrack(used, random);
      // Both lanes are remembered, so whatever follows can tell which one stayed free.
      used.assign({a, b});
      placed.push_back({evt.GetIntValue, evt.StartSample, evt.EndSample, a, true});
      placed.push_back({evt.GetIntValue, evt.StartSample, evt.EndSample, b, true});
    }
  }
  auto byStart = [](const NewChartEvent& x, const NewChartEvent& y) { return x.StartSample < y.StartSample; };
  // A stable sort leaves a list in order as it is: such a chart (most are) costs one look.
  if (!std::is_sorted(placed.begin(), placed.end(), byStart)) std::stable_sort(placed.begin(), placed.end(), byStart);
}

namespace {
// The lane that a double on lanes a and b left free.
int FreeLane(int a, int b) { return 3 - a - b; }
}  // namespace

int ChartBuilder::NewRandomSingleTrack(const std::vector<int>& trackValue, engine::RandomSource& random) {
  if (trackValue.empty()) return random.Range(0, 3);
  // Lanes 0 and 1 leave 3 - 0 - 1 = 2, so the single goes there.
  if (trackValue.size() >= 2) return FreeLane(trackValue[0], trackValue[1]);
  if (trackValue[0] == 1) return random.Range(0, 2) == 0 ? 0 : 2;
  return 1;
}

std::pair<int, int> ChartBuilder::NewRandomMultipleTrack(const std::vector<int>& trackValue,
                                                         engine::RandomSource& random) {
  if (trackValue.empty()) {
    // `left` is the lane to leave empty: 0 gives {1, 2}, 1 gives {0, 2}, 2 gives {0, 1}.
    int left = random.Range(0, 3);
    int a = left == 0 ? 1 : 0;
    int b = left == 2 ? 1 : 2;
    return {a, b};
  }
  if (trackValue.size() == 1) {
    int p = trackValue[0];
    if (p == 0) return {1, 2};
    if (p == 1) return {0, 2};
    return {0, 1};
  }
  // A double after a double takes the free lane plus one neighbour: after {0, 1} lane 2 is free,
  // so {1, 2} follows and lane 1 repeats. Only a free middle lane leaves a side to draw.
  int free = FreeLane(trackValue[0], trackValue[1]);
  if (free == 0) return {0, 1};
  if (free == 2) return {1, 2};
  return random.Range(0, 2) == 0 ? std::pair<int, int>{1, 0} : std::pair<int, int>{1, 2};
}

bool ChartBuilder::EndsWithAudio(const std::optional<int>& endSample, int clipEnd) {
  // An end mark exactly at the clip's end still counts as the chart's own end.
  return clipEnd > 0 && (!endSample || *endSample > clipEnd);
}

std::size_t ChartBuilder::DropPast(std::vector<NewChartEvent>& notes, int clipEnd) {
  // A note ending exactly at `clipEnd` stays, while a hold that starts before it and ends after
  // goes whole. The length must be known: 0 would remove every note that ends after sample 0.
  return std::erase_if(notes, [clipEnd](const NewChartEvent& e) { return e.EndSample > clipEnd; });
}

}  // namespace trilane
