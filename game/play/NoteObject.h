#pragma once
// The base of every note: a pooled object of the level scene that shows one chart event. A copy
// goes pooled -> spawned and initialised -> moving, unjudged (in the runner's list) -> judged ->
// recycled (isRecovery) -> pooled again. Positions are world units; z runs up the screen and notes
// travel towards smaller z. The runner, lane, line and theme links are filled by Initialize and
// forgotten by OnReset; they stay valid while the copy is out of its pool.
#include <string>
#include <vector>

#include "game/data/GameEnums.h"
#include "game/play/NewChartEvent.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace trilane {

class GameThemeController;
struct NoteStyle;
class LaneController;
class RhythmGameController;
class RhythmLine;

class NoteObject : public engine::Behaviour {
 public:
  std::string poolID;  // key of the pool that owns this copy
  int index = 0;       // chart index of the event shown
  // Visual variants per theme number, for the low-tide and the high-tide look.
  std::vector<engine::GameObject*> allNormalLowTide;
  std::vector<engine::GameObject*> allNormalHighTide;
  int curLv = -1;  // the theme controller's look count that the shown variant belongs to

  RhythmGameController* gameController = nullptr;
  LaneController* laneController = nullptr;
  GameThemeController* gameThemeController = nullptr;
  RhythmLine* rhythmLine = nullptr;

  engine::Vector3 targetPosition;  // the lane's judgment point
  engine::Vector3 dir;             // unit vector from the spawn point towards targetPosition
  NewChartEvent trackedEvent;
  RhythmItmeType rhythmItmeType = RhythmItmeType::None;
  bool isDisableNoteObject = false;  // judged (hit, or missed with hit points left)
  UserClickTrackType userClickTrackType = UserClickTrackType::None;
  int track = 0;
  bool isRecovery = false;  // back in its pool
  engine::GameObject* goNoteItem = nullptr;  // the variant now shown

  bool IsDisableNoteObject() const { return isDisableNoteObject; }

  virtual void Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx);
  virtual void UpdateNoteData();
  virtual void SetTargetPosition(engine::Vector3 pos);
  // Forgets the off-screen miss report so that the note can be missed again (after a rewind).
  virtual void ResetNote() {}
  void Update() override;
  // Places the note from the music clock (the runner's DelayedSampleTime): every frame while the
  // runner plays, so a note is always where the music is, whatever the frames did.
  void UpdatePosition2();
  // Places the note where it is at song sample `sample` (fractional) of the same clock.
  void PlaceAt(double sample);
  virtual void ReturnToPool();
  virtual void OnReset();
  virtual void OnMiss() {}
  virtual void Disable();
  // The z that the bottom edge and the recycling line are tested on (the end cap for a hold).
  virtual float TestZ() const;
  // Whether this note takes part in the bottom-edge and recycling tests.
  virtual bool IsTested() const { return true; }
  // Whether a touch or a lane key can hit it.
  virtual bool IsHittable() const { return true; }
  // Bottom edge and recycling, per frame while playing.
  virtual void CheckLife();
  // Colours one of this note's variants as `style` says (how the level scene sets them up).
  void WearLookOf(engine::GameObject* item, const NoteStyle& style) { WearLook(item, style); }
  // Judges the note as hit (used by a tap and by the head of a hold).
  virtual bool ClickAt(float touchZ) = 0;

 protected:
  // Shows the variant for the theme controller's look; carries the old variant's state over
  // unless this is the first show of a spawn.
  void UpdateNote(bool isStart);
  virtual void CarryOver(engine::GameObject* from, engine::GameObject* to) {}
  virtual void ResetVisual(engine::GameObject* item) {}
  // Colours the shown variant as the current theme's notes look.
  virtual void WearLook(engine::GameObject* item, const NoteStyle& style) {}
};

}  // namespace trilane
