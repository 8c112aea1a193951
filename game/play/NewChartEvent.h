#pragma once
// One note event of a chart, already placed on a lane. Times are samples of the song's audio.
namespace trilane {

struct NewChartEvent {
  int GetIntValue = 0;   // payload code: 1 tap, 8 double tap, 16 hold (piece), 32 double hold
  int StartSample = 0;
  int EndSample = 0;     // equal to StartSample for an instant (and for a hold's end piece)
  int Track = 0;         // lane: 0 left, 1 middle, 2 right
  bool IsDouble = false; // one of the two halves of a double note
};

}  // namespace trilane
