#pragma once
// The lane object that spawns notes (the first lane serves all three) and keeps the long-note
// piece table of the chart: each event's piece type and each hold head's drawn length in world
// units. Its position is where notes appear, above the top edge of the screen.
#include <map>
#include <vector>

#include "game/play/LongPressType.h"
#include "game/play/NewChartEvent.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class NoteObject;
class RhythmGameController;

class LaneController : public engine::Behaviour {
 public:
  RhythmGameController* gameController = nullptr;
  std::vector<LongPressType> longPressInfo;  // one per chart index
  std::map<int, float> longPressLength;      // chart index -> drawn length, world units
  float positionZ = -1000;                   // z before the last move; -1000: not yet known

  // Rebuilds the piece table over the runner's sorted chart, then the lengths.
  void ResetGroup();
  // Lengths at the runner's note speed now: (end - start) / rate × NoteSpeed.
  void ResetLongPressLength();
  NoteObject* Spawn(const NewChartEvent& evt, int pendingEventIdx);
  void SetPosition(float z);
};

}  // namespace trilane
