// Touches and lane keys: which note a touch or key reaches, holds held by fingers, the coin
// shower's taps, and auto-play.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/data/GameCacheData.h"
#include "game/play/NoteHitEffect.h"
#include "game/play/NoteLongPress.h"
#include "game/play/NoteTap.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"
#include "platform/haptics/HapticsService.h"

namespace trilane {

void RhythmGameController::RefreshVibration() {
  GameCacheData* cache = GameCacheData::Instance();
  MuteVibration = cache && cache->SetShock() == 1;
}

void RhythmGameController::RememberPlacement() {
  placed_.valid = true;
  placed_.stamp = engine::Time::frameStamp();
  placed_.sample = DelayedSampleTime();
}

double RhythmGameController::SampleAtStamp(double stamp) const {
  const double current = DelayedSampleTime();
  if (!placed_.valid) return current;
  if (stamp <= placed_.stamp || current <= placed_.sample) return placed_.sample;
  // Between the last placement and this frame the clock ran smoothly: the touch's sample lies
  // between the two readings as its stamp lies between theirs.
  const double now = engine::Time::frameStamp();
  if (stamp >= now || now <= placed_.stamp) return current;
  return placed_.sample + (current - placed_.sample) * (stamp - placed_.stamp) / (now - placed_.stamp);
}

double RhythmGameController::JudgmentSample() const {
  if (judging_) return judgeSample_;
  return placed_.valid ? placed_.sample : DelayedSampleTime();
}

template <typename F>
void RhythmGameController::JudgeAt(double sample, F judge) {
  judging_ = true;
  judgeSample_ = sample;
  std::vector<std::pair<NoteObject*, engine::Vector3>> moved;
  if (!placed_.valid || sample != placed_.sample) {
    for (NoteObject* note : noteObjectsEvent) {
      moved.emplace_back(note, note->transform().position());
      note->PlaceAt(sample);
    }
  }
  judge();
  // The frame's own placement follows in the notes' update; until then they stay as they were.
  for (auto& [note, position] : moved)
    if (!note->isRecovery) note->transform().SetPosition(position);
  judging_ = false;
}

void RhythmGameController::UserInputAndroid() {
  if (!TouchEnable) return;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (isGoldClick) {
      if (touch.phase == engine::TouchPhase::Began) ClickRayCheckGold(touch.position);
      continue;
    }
    if (touch.phase == engine::TouchPhase::Began) {
      // Judged where the notes were when the finger landed. A lane key judges by time; a touch by
      // where it lands.
      JudgeAt(SampleAtStamp(touch.timestamp), [&] {
        if (int lane = engine::Input::KeyLane(touch.fingerId); lane >= 0) LaneKeyCheck(lane, touch.fingerId);
        else ClickRayCheck(touch.position, touch.fingerId, true);
      });
    } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      // A cancelled touch lets go too: the finger is gone, and its id may come back for another note.
      auto it = noDic.find(touch.fingerId);
      if (it != noDic.end()) {
        if (auto* hold = dynamic_cast<NoteLongPress*>(it->second)) hold->EndLongClick();
        noDic.erase(it);
      }
    }
  }
}

NoteObject* RhythmGameController::ClickRayCheck(engine::Vector2 screenPos, int fingerId, bool isAndroid) {
  if (!mainCamera) return nullptr;
  engine::Ray ray = mainCamera->ScreenPointToRay(screenPos);
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, 100, engine::LayerMask::GetMask({"Pickable"}));
  if (hits.empty()) return nullptr;
  engine::Vector3 p = hits.front().point;
  NoteObject* chosen = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::RaycastHit& hit : hits) {
    NoteObject* note = hit.collider->gameObject()->GetComponent<NoteObject>();
    if (!note || note->IsDisableNoteObject() || note->isRecovery) continue;
    engine::Vector3 at = note->transform().position();
    float d = std::hypot(at.x - p.x, at.z - p.z);
    if (d < best) {
      best = d;
      chosen = note;
    }
  }
  if (!chosen) return nullptr;
  Hit(chosen, p.z, fingerId, isAndroid);
  return chosen;
}

NoteObject* RhythmGameController::LaneKeyCheck(int lane, int fingerId) {
  if (!rhythmLine) return nullptr;
  float pointZ = rhythmLine->PointZ(lane);
  NoteObject* chosen = nullptr;
  float best = std::numeric_limits<float>::max();
  for (NoteObject* note : noteObjectsEvent) {
    if (note->track != lane || note->IsDisableNoteObject() || note->isRecovery || !note->IsHittable()) continue;
    float z = note->transform().position().z;
    if (rhythmLine->KeyGrade(z, lane, NoteSpeed()) == ComboType::None) continue;
    if (std::fabs(z - pointZ) < best) {
      best = std::fabs(z - pointZ);
      chosen = note;
    }
  }
  if (chosen) Hit(chosen, pointZ, fingerId, true);
  return chosen;
}

void RhythmGameController::Hit(NoteObject* note, float touchZ, int fingerId, bool isAndroid) {
  if (auto* tap = dynamic_cast<NoteTap*>(note)) {
    tap->ClickCheck();
  } else if (auto* hold = dynamic_cast<NoteLongPress*>(note)) {
    hold->ClickCheck(touchZ);
    if (isAndroid) {
      // A finger holds one note: a stale hold of a cancelled touch under the same id lets go.
      auto it = noDic.find(fingerId);
      if (it != noDic.end() && it->second != hold)
        if (auto* old = dynamic_cast<NoteLongPress*>(it->second)) old->EndLongClick();
      noDic[fingerId] = hold;
    }
  }
}

void RhythmGameController::ClickRayCheckGold(engine::Vector2 screenPos) {
  if (!mainCamera) return;
  engine::Ray ray = mainCamera->ScreenPointToRay(screenPos);
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, 100, engine::LayerMask::GetMask({"Gold"}));
  if (!hits.empty()) coinTapped.Emit(hits.front().collider->gameObject());
}

void RhythmGameController::GoldClickAnimator(int number, float vecZ) {
  if (number < 0 || number >= static_cast<int>(goldClickTapAnimator.size()) || !goldClickTapAnimator[number]) return;
  engine::GameObject* item = goldClickTapAnimator[number];
  engine::Vector3 p = item->transform.position();
  item->transform.SetPosition({p.x, p.y, vecZ});
  if (auto* effect = item->GetComponent<NoteHitEffect>()) effect->Play(ComboType::Prefect);
}

void RhythmGameController::NewAuto() {
  if (!settings_.autoplay || !rhythmLine) return;
  float lineZ = rhythmLine->transform().position().z;
  const double current = DelayedSampleTime();
  // Auto-play taps each note the moment it reaches the line, as a player on time would: its touch
  // carries that moment, mapped onto the music clock as any touch's is. Hits take notes off the
  // list, so walk a copy.
  std::vector<NoteObject*> notes = noteObjectsEvent;
  for (NoteObject* note : notes) {
    if (note->IsDisableNoteObject() || note->isRecovery || note->trackedEvent.StartSample > current) continue;
    JudgeAt(SampleAtStamp(StampAtSample(note->trackedEvent.StartSample)), [&] { note->ClickAt(lineZ); });
  }
}

double RhythmGameController::StampAtSample(double sample) const {
  const double now = engine::Time::frameStamp();
  const double current = DelayedSampleTime();
  if (!placed_.valid || current <= placed_.sample || now <= placed_.stamp) return now;
  if (sample <= placed_.sample) return placed_.stamp;
  if (sample >= current) return now;
  return placed_.stamp + (now - placed_.stamp) * (sample - placed_.sample) / (current - placed_.sample);
}

void RhythmGameController::PlayHitSound() {
  if (mathAudio) hitSource->PlayOneShot(mathAudio, 1.0f);
}

void RhythmGameController::HitImpulse() {
  if (MuteVibration) return;
  if (haptics::HapticsService* service = haptics::HapticsService::Instance())
    service->Impact(haptics::ImpactKind::Soft, kHitImpulseStrength);
}

float RhythmGameController::AudioTime() const { return audioCom->time(); }

}  // namespace trilane
