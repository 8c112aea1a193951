// Touches, spatial judgment, score, misses, hit points, auto-play and the death sequence.
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/data/GameCacheData.h"
#include "game/play/NoteHitEffect.h"
#include "game/play/NoteLongPress.h"
#include "game/play/NoteTap.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

void RhythmGameController::RefreshVibration() {
  GameCacheData* cache = GameCacheData::Instance();
  MuteVibration = cache && cache->SetShock() == 1;
}

void RhythmGameController::UserInputAndroid() {
  if (!TouchEnable) return;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (isGoldClick) {
      if (touch.phase == engine::TouchPhase::Began) ClickRayCheckGold(touch.position);
      continue;
    }
    if (touch.phase == engine::TouchPhase::Began) {
      // A lane key judges by time; a touch by where it lands.
      if (int lane = engine::Input::KeyLane(touch.fingerId); lane >= 0) LaneKeyCheck(lane, touch.fingerId);
      else ClickRayCheck(touch.position, touch.fingerId, true);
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
  if (!hits.empty()) GoldClick(hits.front().collider->gameObject());
}

void RhythmGameController::GoldClickAnimator(int number, float vecZ) {
  if (number < 0 || number >= static_cast<int>(goldClickTapAnimator.size()) || !goldClickTapAnimator[number]) return;
  engine::GameObject* item = goldClickTapAnimator[number];
  engine::Vector3 p = item->transform.position();
  item->transform.SetPosition({p.x, p.y, vecZ});
  if (auto* effect = item->GetComponent<NoteHitEffect>()) effect->Play(ComboType::Prefect);
}

void RhythmGameController::OnMatch(RhythmItmeType, ComboType grade, NoteObject* note) {
  GameCacheData* cache = GameCacheData::Instance();
  int prefect = cache ? cache->NotePrefectScore : 100;
  int great = cache ? cache->NoteGreatScore : 50;
  record_.score += grade == ComboType::Prefect ? prefect : great;
  currentGameData.Score = record_.score;
  if (grade != ComboType::None) record_.Judge(grade);
  else record_.CountHoldCompletion();  // a held-through hold's second award, worth a Great
  judged.Emit(RunJudgment{note ? note->track : 0, grade, &record_});
}

void RhythmGameController::OutScreenMiss(NoteObject* note) {
  // After the death frame a note leaving the screen stays unjudged for the revive's rewind.
  if (!note || !IsJudging()) return;
  RemoveNoteObjects(note);
  if (isInvincible) {
    note->Disable();
    return;
  }
  outScreen = true;
  note->OnMiss();
  if (record_.hp > 0) note->Disable();
}

void RhythmGameController::OnMiss(RhythmItmeType, LongPressType l, NoteObject* note) {
  if (l == LongPressType::Middle || l == LongPressType::End) return;
  record_.Judge(ComboType::Miss);
  if (note) ShowMiss(note->track);
  char when[32];
  std::snprintf(when, sizeof when, "%.2f", AudioTime());
  record_.missTimes.emplace_back(when);
  UpdateHP(-1, RhythmItmeType::None, note);
  if (note) LogJudgment(*note, note->rhythmItmeType == RhythmItmeType::Long ? "hold" : "tap", ComboType::Miss);
}

void RhythmGameController::UpdateHP(int val, RhythmItmeType, NoteObject* note) {
  record_.hp += val;
  RunJudgment miss{note ? note->track : 0, ComboType::Miss, &record_, val};
  if (note) {
    miss.hasNote = true;
    miss.shortNote = note->rhythmItmeType == RhythmItmeType::Short;
    miss.isDouble = note->trackedEvent.IsDouble;
  }
  judged.Emit(miss);
  if (record_.hp > 0) return;
  FailMusicTime = AudioTime();
  deathType_ = note && note->rhythmItmeType == RhythmItmeType::Short ? RhythmItmeType::Short : RhythmItmeType::Long;
  CurMiss = note;
  currentGameData.IsDouble = note && note->trackedEvent.IsDouble;
  HudPauseButton(false);
  Zhun_Bei_Fu_Huo(note);
}

void RhythmGameController::NoteGreatShow(int track, float vecZ) {
  if (track < 0 || track >= static_cast<int>(noteGreatItem.size()) || !noteGreatItem[track]) return;
  engine::Vector3 p = noteGreatItem[track]->transform.position();
  noteGreatItem[track]->transform.SetPosition({p.x, p.y, vecZ});
  ShowHitEffect(track, vecZ, ComboType::Great);
}

void RhythmGameController::NotePrefectShow(int track, float vecZ) { ShowHitEffect(track, vecZ, ComboType::Prefect); }

void RhythmGameController::ShowMiss(int track) {
  if (!rhythmLine) return;
  rhythmLine->ShowGrade(ComboType::Miss, track);
  ShowHitEffect(track, rhythmLine->PointZ(track), ComboType::Miss);
}

void RhythmGameController::ShowHitEffect(int track, float z, ComboType grade) {
  if (track < 0 || track >= static_cast<int>(noteGreatItem.size()) || !noteGreatItem[track]) return;
  engine::GameObject* item = noteGreatItem[track];
  engine::Vector3 p = item->transform.position();
  item->transform.SetPosition({p.x, p.y, z});
  if (auto* effect = item->GetComponent<NoteHitEffect>()) effect->Play(grade);
}

void RhythmGameController::NewAuto() {
  if (!settings_.autoplay || !rhythmLine) return;
  float lineZ = rhythmLine->transform().position().z;
  // Hits take notes off the list, so walk a copy.
  std::vector<NoteObject*> notes = noteObjectsEvent;
  for (NoteObject* note : notes) {
    if (note->IsDisableNoteObject() || note->transform().position().z > lineZ) continue;
    note->ClickAt(lineZ);
  }
}

void RhythmGameController::PlayHitSound() {
  if (mathAudio) hitSource->PlayOneShot(mathAudio, 1.0f);
}

float RhythmGameController::AudioTime() const { return audioCom->time(); }

void RhythmGameController::LogJudgment(const NoteObject& note, const char* kind, ComboType grade) {
  if (!judgmentLog || !judgmentLog->IsOpen()) return;
  const char* result = grade == ComboType::Prefect ? "Prefect" : grade == ComboType::Great ? "Great" : "Miss";
  judgmentLog->Write(engine::Time::frameCount(), note.index, note.track, kind, result, record_.score, record_.combo,
                    record_.hp);
}

}  // namespace trilane
