#pragma once
// A hold. Its head is judged at touch-down like a tap; while the finger stays, the tap marker
// stays at the touch's world z and the hold completes (a second award) when the end cap passes
// below it. Letting go early keeps the head's award and costs nothing; a hold never touched is
// missed when its end cap reaches the bottom edge. End pieces (zero length) carry no body.
#include "game/play/LongPressType.h"
#include "game/play/NoteObject.h"

namespace trilane {

class NoteLongItem;

class NoteLongPress : public NoteObject {
 public:
  LongPressType longType = LongPressType::None;
  float length = 0;             // drawn length, world units
  float deviationNumber = 1.5f; // the part of the length taken by the end cap
  float longBgTarget = 0;       // length - deviationNumber: local z of the body's far end
  bool isTapClickShow = false;  // a finger (or auto-play) is holding it
  float tapClickZ = 0;          // world z of the touch, fixed for the hold
  bool isMiss = false;
  bool isStart = false;         // the hold has ended (let go or completed)
  ComboType comboType = ComboType::None;

  void Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx) override;
  void ResetNote() override { isMiss = false; }
  // Touch-down at world z `z`; ignored when already judged or while nothing is judged.
  bool ClickCheck(float z);
  bool ClickAt(float touchZ) override { return ClickCheck(touchZ); }
  void EndLongClick();
  void UpCheck() { EndLongClick(); }
  void OnMiss() override;
  void Update() override;
  void CheckLife() override;
  float TestZ() const override;
  bool IsTested() const override { return longType != LongPressType::End; }
  // An end piece has no collider: only the head's note is played.
  bool IsHittable() const override { return longType != LongPressType::End; }
  void Disable() override;
  NoteLongItem* Item() const;

 protected:
  void CarryOver(engine::GameObject* from, engine::GameObject* to) override;
  void ResetVisual(engine::GameObject* item) override;
  void WearLook(engine::GameObject* item, const NoteStyle& style) override;
  static constexpr float kBodyAlpha = 0.55f;
};

}  // namespace trilane
