/*
 * Keeps two tables over the runner's chart and uses them to set up notes as they spawn. Both are
 * keyed by chart index, so ResetGroup has to run again whenever the chart changes; a change of
 * note speed alone needs only ResetLongPressLength. Spawn looks up the piece type and length by
 * the same index.
 */
#include "game/play/LaneController.h"

#include "game/play/NoteLongPress.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void LaneController::ResetGroup() {
  longPressInfo.clear();
  if (!gameController) return;
  for (const NewChartEvent& evt : gameController->NewEvents()) {
    if (chart_code::IsHold(evt.GetIntValue))
      longPressInfo.push_back(evt.StartSample == evt.EndSample ? LongPressType::End : LongPressType::First);
    else
      longPressInfo.push_back(LongPressType::None);
  }
  ResetLongPressLength();
}

void LaneController::ResetLongPressLength() {
  longPressLength.clear();
  if (!gameController) return;
  int rate = gameController->SampleRate();
  // Without a sample rate the table stays empty, and holds spawn with length 0.
  if (rate <= 0) return;
  const auto& events = gameController->NewEvents();
  for (size_t i = 0; i < longPressInfo.size() && i < events.size(); ++i) {
    if (longPressInfo[i] != LongPressType::First) continue;
    // The cast keeps the division from truncating: 22050 samples at rate 44100 and speed 8 give
    // 0.5 × 8 = 4 units.
    longPressLength[static_cast<int>(i)] =
        static_cast<float>(events[i].EndSample - events[i].StartSample) / rate * gameController->NoteSpeed();
  }
}

NoteObject* LaneController::Spawn(const NewChartEvent& evt, int pendingEventIdx) {
  if (!gameController) return nullptr;
  NoteObject* note = gameController->GetFreshNoteObject(chart_code::IsHold(evt.GetIntValue) ? 1 : 0);
  if (!note) return nullptr;
  if (auto* hold = dynamic_cast<NoteLongPress*>(note)) {
    hold->longType = pendingEventIdx < static_cast<int>(longPressInfo.size()) ? longPressInfo[pendingEventIdx]
                                                                               : LongPressType::First;
    hold->length = 0;
    if (hold->longType == LongPressType::First) {
      auto it = longPressLength.find(pendingEventIdx);
      if (it != longPressLength.end()) hold->length = it->second;
    }
  }
  // Comes last, so the hold's type and length are already set when Initialize runs.
  note->Initialize(evt, this, pendingEventIdx);
  return note;
}

void LaneController::SetPosition(float z) {
  // Must be read before the move, which overwrites it.
  positionZ = transform().position().z;
  engine::Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, z});
}

}  // namespace trilane
