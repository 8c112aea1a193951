/*
 * Runs one hold from touch-down to recycling on top of the movement in NoteObject. ClickCheck
 * judges the head and fixes the touch's z; Update then compares the travelling end cap with that z
 * and completes the hold when the cap falls below it. EndLongClick stops the holding in both
 * cases, completed or let go. CheckLife reports an untouched hold as missed and returns judged
 * ones to the pool, and isTapClickShow keeps a held one out of it.
 */
#include "game/play/NoteLongPress.h"

#include <algorithm>

#include "game/play/LaneController.h"
#include "game/play/NoteLongItem.h"
#include "game/play/RhythmGameController.h"
#include "game/themes/ThemeTable.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Physics.h"

namespace trilane {

void NoteLongPress::Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx) {
  NoteObject::Initialize(evt, laneCont, idx);
  rhythmItmeType = RhythmItmeType::Long;
  isMiss = false;
  isStart = false;
  isTapClickShow = false;
  comboType = ComboType::None;
  // longType and length are read here, so they have to be set before Initialize is called. A
  // length of 6 gives 4.5, and TestZ adds the 1.5 back.
  longBgTarget = longType == LongPressType::First ? length - deviationNumber : 0;
  if (NoteLongItem* item = Item()) {
    // The base Initialize has already reset the look, but with the longBgTarget of this copy's
    // previous use, so it is reset again with the new one.
    item->Reset(longBgTarget);
    item->deviationNumber = deviationNumber;
  }
  auto* collider = gameObject()->GetComponent<engine::BoxCollider>();
  if (longType == LongPressType::First) {
    if (collider) {
      // From a little below the head to the end cap, one lane wide.
      collider->SetEnabled(true);
      // For a length of 6 the box is 8 long and centred at 3, so it runs from 1 below the head to
      // 1 past the end.
      collider->size = {1.9f, 1.0f, length + 2.0f};
      collider->center = {0, 0, length / 2};
    }
  } else {
    // An end piece only marks where the chart's hold ends; the head's note draws and plays it.
    if (collider) collider->SetEnabled(false);
    // This has to follow the reset above, which clears isHidden.
    if (NoteLongItem* item = Item()) item->Hide();
  }
}

NoteLongItem* NoteLongPress::Item() const {
  return goNoteItem ? goNoteItem->GetComponent<NoteLongItem>() : nullptr;
}

float NoteLongPress::TestZ() const { return transform().position().z + longBgTarget + deviationNumber; }

bool NoteLongPress::ClickCheck(float z) {
  if (isDisableNoteObject || !gameController || !rhythmLine || !gameController->IsJudging()) return false;
  // Marking the note as judged first makes a second touch on the same hold fail at the guard
  // above.
  Disable();
  comboType = rhythmLine->IsGreatCombo(transform().position().z, track, this);
  gameController->HitImpulse();
  gameController->PlayHitSound();
  if (comboType == ComboType::Prefect) gameController->NotePrefectShow(track, transform().position().z);
  else gameController->NoteGreatShow(track, transform().position().z);
  gameController->OnMatch(RhythmItmeType::None, comboType, nullptr);
  gameController->LogJudgment(*this, "hold", comboType);
  tapClickZ = z;
  isTapClickShow = true;
  if (NoteLongItem* item = Item()) item->ShowHeld(tapClickZ);
  return true;
}

void NoteLongPress::EndLongClick() {
  if (!isStart) isStart = true;
  isTapClickShow = false;
  if (NoteLongItem* item = Item()) {
    item->state.isTap = false;
    item->state.isNormal = false;
  }
}

void NoteLongPress::Update() {
  NoteObject::Update();
  // The base update can recycle the note, and that clears gameController, so both are tested only
  // after it.
  if (!isTapClickShow || !gameController || isRecovery) return;
  NoteLongItem* item = Item();
  // With a touch at z -2, the hold goes on while the end cap is at -2 or higher and completes on
  // the first frame it is lower.
  if (TestZ() >= tapClickZ) {
    if (item) item->state.tapZ = tapClickZ;
    return;
  }
  if (!gameController->IsJudging()) return;  // a hold is not completed while the player is dead
  // The end cap has passed below the finger: the hold is complete.
  EndLongClick();
  comboType = ComboType::None;
  gameController->OnMatch(RhythmItmeType::None, ComboType::None, nullptr);
  gameController->LogJudgment(*this, "holdEnd", ComboType::Great);
  if (item) item->ShowEnd();
}

void NoteLongPress::OnMiss() {
  if (gameController) gameController->OnMiss(RhythmItmeType::Long, longType, this);
}

void NoteLongPress::CheckLife() {
  if (!IsTested() || !rhythmLine || !gameController) return;
  float z = TestZ();
  if (!isDisableNoteObject && !isMiss && z <= rhythmLine->screenHeight) {
    // Set before the report so that the miss is sent once; ResetNote clears it.
    isMiss = true;
    gameController->OutScreenMiss(this);
  } else if (isDisableNoteObject && !isRecovery && !isTapClickShow && z <= rhythmLine->recovery) {
    ReturnToPool();
  }
}

void NoteLongPress::Disable() { NoteObject::Disable(); }

void NoteLongPress::CarryOver(engine::GameObject* from, engine::GameObject* to) {
  auto* a = from->GetComponent<NoteLongItem>();
  auto* b = to->GetComponent<NoteLongItem>();
  if (a && b) {
    // Colours and picture are not part of the copied state, so the new variant keeps those of its
    // own theme.
    b->UpdateData(a->GetDataType());
    b->isHidden = a->isHidden;
    b->deviationNumber = a->deviationNumber;
  }
}

void NoteLongPress::WearLook(engine::GameObject* item, const NoteStyle& style) {
  if (auto* v = item->GetComponent<NoteLongItem>()) {
    v->headColor = style.color;
    v->bodyColor = style.holdColor.WithAlpha(kBodyAlpha);
    v->picture = style.sprite;
  }
}

void NoteLongPress::ResetVisual(engine::GameObject* item) {
  if (auto* v = item->GetComponent<NoteLongItem>()) v->Reset(longBgTarget);
}

}  // namespace trilane
