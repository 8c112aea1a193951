#pragma once
// The judgment line: where it sits on the screen, the judgment point of each lane, and the grade
// of a hit by distance. World units; screenHeight and screenUp are the world z of the screen's
// bottom and top edges. The line's screen height is remembered in the save store
// (RhythmLineHeight, pixels) so it stays where it was first placed.
#include <vector>

#include "game/data/GameEnums.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace trilane {

class LaneController;
class NoteObject;

class RhythmLine : public engine::Behaviour {
 public:
  // Per lane, the judgment point as an offset from the line's position.
  std::vector<engine::Vector3> rhythmPoints;
  float faultTolerant = 1;  // half-width of the Perfect band, world units
  float recovery = 1;       // a judged note is recycled below this z
  LaneController* laneController = nullptr;
  float screenHeight = 0;
  float screenUp = 0;
  float distance = 0;  // screenUp - screenHeight + 2
  bool isShow = true;

  // The grade last played on the line ("Perfect"/"Great" state) and the game time it began.
  ComboType shownGrade = ComboType::None;
  float shownAt = -100;

  // Measures the screen and places the line and the spawning lane (the camera must exist).
  void Start() override;
  void InitGeometry();
  // World position of a lane's judgment point; the line's position (logged) when it has none.
  engine::Vector3 GetRhythmPoint(int idx) const;
  engine::Vector3 GetVec(int number) const;
  void SetRhythmLinePosition(float z);
  void StartShow(bool show) { isShow = show; }
  // Prefect inside ± faultTolerant of the lane's point, else Great; plays the grade on the line
  // and takes the note off the runner's unjudged list.
  ComboType IsGreatCombo(float posZ, int line, NoteObject* note);
  // Sets each lane's judgment point as the desktop lane keys' touch point, in screen pixels.
  void PublishLaneKeys() const;

 private:
  bool geometryDone = false;
};

}  // namespace trilane
