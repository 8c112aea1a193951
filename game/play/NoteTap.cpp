/*
 * Judges a tap note once, by a touch or by its reaching the bottom edge. ClickCheck marks it as
 * judged, plays the feedback, grades it by its current z and reports the grade to the runner.
 * CheckLife reports the miss of an unjudged note and later recycles a judged one, so the two paths
 * meet in isDisableNoteObject.
 */
#include "game/play/NoteTap.h"

#include "game/play/NoteShortItem.h"
#include "game/themes/ThemeTable.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void NoteTap::Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx) {
  NoteObject::Initialize(evt, laneCont, idx);
  rhythmItmeType = RhythmItmeType::Short;
  isMiss = false;
  if (NoteShortItem* item = Item()) item->Normal();
}

NoteShortItem* NoteTap::Item() const {
  return goNoteItem ? goNoteItem->GetComponent<NoteShortItem>() : nullptr;
}

bool NoteTap::ClickCheck() {
  if (isDisableNoteObject || !gameController || !rhythmLine || !gameController->IsJudging()) return false;
  // Set before any feedback so that another touch on this note returns false.
  Disable();
  OnMatch();
  float z = transform().position().z;
  ComboType grade = rhythmLine->IsGreatCombo(z, track, this);
  if (grade == ComboType::Prefect) gameController->NotePrefectShow(track, z);
  else gameController->NoteGreatShow(track, z);
  gameController->OnMatch(RhythmItmeType::None, grade, nullptr);
  gameController->LogJudgment(*this, "tap", grade);
  return true;
}

void NoteTap::OnMatch() {
  if (NoteShortItem* item = Item()) item->ClickEnd();
  gameController->HitImpulse();
  gameController->PlayHitSound();
}

void NoteTap::OnMiss() {
  if (gameController) gameController->OnMiss(RhythmItmeType::Short, LongPressType::None, this);
}

void NoteTap::CheckLife() {
  if (!rhythmLine || !gameController) return;
  float z = TestZ();
  if (!isDisableNoteObject && !isMiss && z <= rhythmLine->screenHeight) {
    // Only stops repeated reports; the note can be recycled once isDisableNoteObject is set as
    // well, and on a later frame at the earliest.
    isMiss = true;
    gameController->OutScreenMiss(this);
  } else if (isDisableNoteObject && !isRecovery && z <= rhythmLine->recovery) {
    ReturnToPool();
  }
}

void NoteTap::Disable() { NoteObject::Disable(); }

void NoteTap::CarryOver(engine::GameObject* from, engine::GameObject* to) {
  auto* a = from->GetComponent<NoteShortItem>();
  auto* b = to->GetComponent<NoteShortItem>();
  // Without this a note already hit would show its head again after a theme change, since a
  // variant may still be in its normal state.
  if (a && b) b->UpdateData(a->isClick);
}

void NoteTap::WearLook(engine::GameObject* item, const NoteStyle& style) {
  if (auto* v = item->GetComponent<NoteShortItem>()) {
    v->color = style.color;
    v->picture = style.sprite;
  }
}

void NoteTap::ResetVisual(engine::GameObject* item) {
  if (auto* v = item->GetComponent<NoteShortItem>()) v->Normal();
}

}  // namespace trilane
