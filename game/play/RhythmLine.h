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
  // How far in time a lane key reaches either side of the line, seconds at the running note
  // speed; a key's hit outside the Perfect band is a Great.
  float keyGreatSeconds = 0.12f;
  float recovery = 1;       // a judged note is recycled below this z
  LaneController* laneController = nullptr;
  float screenHeight = 0;
  float screenUp = 0;
  float distance = 0;  // screenUp - screenHeight + 2
  bool isShow = true;

  // Per lane, the last judgment shown over it ("Perfect", "Great" or "Miss") and the game time
  // it began.
  struct LaneGrade {
    ComboType grade = ComboType::None;
    float at = -100;
  };
  std::vector<LaneGrade> shownGrades;

  // Measures the screen and places the line and the spawning lane (the camera must exist).
  void Start() override;
  void InitGeometry();
  // World position of a lane's judgment point; the line's position (logged) when it has none.
  engine::Vector3 GetRhythmPoint(int idx) const;
  engine::Vector3 GetVec(int number) const;
  void SetRhythmLinePosition(float z);
  void StartShow(bool show) { isShow = show; }
  // Prefect inside ± faultTolerant of the lane's point, else Great; shows the grade over the lane
  // and takes the note off the runner's unjudged list.
  ComboType IsGreatCombo(float posZ, int line, NoteObject* note);
  // World units either side of a lane's point that a lane key reaches at `noteSpeed` units per
  // second: keyGreatSeconds of travel, and never less than the Perfect band.
  float KeyReach(float noteSpeed) const;
  // What a lane key pressed now would give a note at `posZ` on lane `line`: Prefect inside the
  // Perfect band, Great within KeyReach, None beyond (the key does not take it). Changes nothing.
  ComboType KeyGrade(float posZ, int line, float noteSpeed) const;
  // Shows `grade` over lane `line` from now on (until the lane's next judgment or it fades).
  void ShowGrade(ComboType grade, int line);
  // World z of lane `line`'s judgment point.
  float PointZ(int line) const;
  // Whether `posZ` lies within ± faultTolerant of lane `line`'s point, edges included.
  bool InPerfectBand(float posZ, int line) const;
  // Sets each lane's judgment point as the desktop lane keys' touch point, in screen pixels.
  void PublishLaneKeys() const;

 private:
  bool geometryDone = false;
};

}  // namespace trilane
