#pragma once
// A tap note: judged by one touch (or auto-play) anywhere on its way down; missed when it reaches
// the bottom edge unjudged.
#include "game/play/NoteObject.h"

namespace trilane {

class NoteShortItem;

class NoteTap : public NoteObject {
 public:
  bool isMiss = false;  // the off-screen miss has been reported

  void Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx) override;
  void ResetNote() override { isMiss = false; }
  // False when the note is already judged, or while nothing is judged (a death pending).
  bool ClickCheck();
  bool ClickAt(float) override { return ClickCheck(); }
  void OnMatch();
  void OnMiss() override;
  void CheckLife() override;
  void Disable() override;
  NoteShortItem* Item() const;

 protected:
  void CarryOver(engine::GameObject* from, engine::GameObject* to) override;
  void ResetVisual(engine::GameObject* item) override;
  void WearLook(engine::GameObject* item, const NoteStyle& style) override;
};

}  // namespace trilane
