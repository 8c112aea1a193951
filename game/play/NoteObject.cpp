/*
 * Gives the notes their shared life: Initialize links a pooled copy to its lane and runner,
 * SetTargetPosition fixes the line it travels on, and Update places it and tests its life each
 * frame. SetTargetPosition has to come after Initialize because it uses the lane and runner links.
 * Position is computed afresh from the song sample instead of being added up, so a jump of the
 * clock leaves no error. ReturnToPool ends the cycle and drops the links.
 */
#include "game/play/NoteObject.h"

#include "game/play/LaneController.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "game/themes/GameThemeController.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void NoteObject::Initialize(const NewChartEvent& evt, LaneController* laneCont, int idx) {
  isDisableNoteObject = false;
  isRecovery = false;
  index = idx;
  laneController = laneCont;
  gameController = laneCont ? laneCont->gameController : nullptr;
  rhythmLine = gameController ? gameController->rhythmLine : nullptr;
  gameThemeController = GameThemeController::Instance();
  trackedEvent = evt;
  track = evt.Track;
  userClickTrackType = static_cast<UserClickTrackType>(evt.Track + 1);
  // Taken before the look is shown, so that Update sees a difference only when the theme changes
  // later.
  curLv = gameThemeController ? gameThemeController->curLv : -1;
  if (laneCont) transform().SetPosition(laneCont->transform().position());
  UpdateNote(true);
}

void NoteObject::UpdateNoteData() {
  if (gameThemeController) curLv = gameThemeController->curLv;
  UpdateNote(false);
}

void NoteObject::UpdateNote(bool isStart) {
  engine::GameObject* old = goNoteItem;
  // Both lists are switched off because the variant shown until now may belong to the other tide.
  for (auto* go : allNormalLowTide) go->SetActive(false);
  for (auto* go : allNormalHighTide) go->SetActive(false);
  bool low = !gameThemeController || gameThemeController->isLowTide;
  int number = gameThemeController ? gameThemeController->themeNumber : 0;
  if (number < 0) number = 0;
  const auto& variants = low ? allNormalLowTide : allNormalHighTide;
  // A theme without variants of its own wears the look's first one in its colours.
  goNoteItem = number < static_cast<int>(variants.size()) ? variants[number] : variants.empty() ? nullptr : variants[0];
  if (!goNoteItem) return;
  goNoteItem->SetActive(true);
  if (const NoteStyle* style = gameThemeController ? gameThemeController->NoteLook() : nullptr)
    WearLook(goNoteItem, *style);
  if (isStart) ResetVisual(goNoteItem);
  else if (old && old != goNoteItem) CarryOver(old, goNoteItem);
}

void NoteObject::SetTargetPosition(engine::Vector3 pos) {
  engine::Vector3 lane = laneController ? laneController->transform().position() : transform().position();
  // Starting at the target's x keeps dir free of any sideways part: with equal y, a lane at z 10
  // and a target at z -4 give (0, 0, -1).
  transform().SetPosition({pos.x, lane.y, lane.z});
  targetPosition = pos;
  dir = (pos - transform().position()).normalized();
  UpdatePosition2();
}

void NoteObject::UpdatePosition2() {
  if (!gameController) return;
  PlaceAt(static_cast<double>(gameController->DelayedSampleTime()));
}

void NoteObject::PlaceAt(double sample) {
  if (!gameController) return;
  int rate = gameController->SampleRate();
  if (rate <= 0) return;
  // dir points down the lane, so a note before its start sample lies behind the point. Travel is
  // timed in song samples, so a song played faster (pitch above 1) moves its notes faster too.
  double samples = sample - trackedEvent.StartSample;
  // At 44100 samples per second and a speed of 8, a note 22050 samples early gets -4, which is 4
  // units up the lane from its judgment point.
  float along = static_cast<float>(samples * gameController->NoteSpeed() / rate);
  transform().SetPosition(targetPosition + dir * along);
}

void NoteObject::Update() {
  if (!gameController || isRecovery) return;
  // Tested before Playing, so a theme change also reaches notes that are standing still.
  if (gameThemeController && gameThemeController->curLv != curLv) UpdateNoteData();
  if (!gameController->Playing()) return;
  UpdatePosition2();
  // Comes last because it may recycle the note and clear gameController.
  CheckLife();
}

float NoteObject::TestZ() const { return transform().position().z; }

void NoteObject::CheckLife() {}

void NoteObject::ReturnToPool() {
  isRecovery = true;
  // The runner has to be told before OnReset, which forgets the pointer to it.
  if (gameController) gameController->ReturnNoteObjectToPool(this);
  OnReset();
}

void NoteObject::OnReset() {
  laneController = nullptr;
  gameController = nullptr;
  trackedEvent = NewChartEvent{};
}

void NoteObject::Disable() { isDisableNoteObject = true; }

}  // namespace trilane
