#pragma once
// Building a chart from a song's choreography, as pure steps: reading the track's events into
// notes and marks, placing the notes on lanes, and fitting a chart that runs past its audio.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "game/play/NewChartEvent.h"

namespace choreo {
struct ChoreoEvent;
}
namespace engine {
class RandomSource;
}

namespace trilane {

class ChartBuilder {
 public:
  // A theme-change mark, or the end mark (which also closes the theme schedule).
  struct ThemeMark {
    int sample = 0;
    bool isEnd = false;
  };
  // A track's events, read: the note events in track order (lanes not yet chosen; codes that are
  // no note are kept and dropped by PlaceOnLanes), the theme schedule's marks in track order,
  // and the end mark's sample (the last one, when a chart has more).
  struct Marks {
    std::vector<NewChartEvent> notes;
    std::vector<ThemeMark> schedule;
    int themeChanges = 0;
    std::optional<int> endSample;
  };
  static Marks Read(const std::vector<choreo::ChoreoEvent>& events);

  // Places the notes on lanes in chart order: a single after a single alternates middle and
  // side, a double takes the lanes the last note left, a double splits into its two halves.
  // Codes that are no note are left out. The result is sorted by start, stably, so that the same
  // seed builds the same chart and the halves of a double keep the order the lane choice gave.
  static std::vector<NewChartEvent> PlaceOnLanes(const std::vector<NewChartEvent>& notes, engine::RandomSource& random);
  // The same into `placed` (emptied first, its storage kept): a rebuild of a long chart then
  // allocates nothing, and a chart already in order is not sorted again.
  static void PlaceOnLanes(const std::vector<NewChartEvent>& notes, engine::RandomSource& random,
                           std::vector<NewChartEvent>& placed);
  // Lane choice from the lane or lanes of the previous event (empty before the first).
  static int NewRandomSingleTrack(const std::vector<int>& trackValue, engine::RandomSource& random);
  static std::pair<int, int> NewRandomMultipleTrack(const std::vector<int>& trackValue, engine::RandomSource& random);

  // Whether a chart ends with its audio rather than its end mark: it has no end mark, or one
  // after the clip's end (`clipEnd` samples; 0 when the clip's length is unknown).
  static bool EndsWithAudio(const std::optional<int>& endSample, int clipEnd);
  // Leaves out the notes that end after `clipEnd`; the number left out.
  static std::size_t DropPast(std::vector<NewChartEvent>& notes, int clipEnd);
};

}  // namespace trilane
