// Judgment: what a hit or a miss does to the run's record (score, combo, tallies, hit points),
// the events the screens hear of it, the judgment log, the grade effects on the play field, and
// the way into the death sequence when the last heart goes.
#include <cstdio>
#include <string_view>

#include "game/data/GameCacheData.h"
#include "game/play/NoteHitEffect.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace trilane {

void RhythmGameController::OnMatch(RhythmItmeType, ComboType grade, NoteObject* note) {
  GameCacheData* cache = GameCacheData::Instance();
  int prefect = cache ? cache->NotePrefectScore : 100;
  int great = cache ? cache->NoteGreatScore : 50;
  record_.score += grade == ComboType::Prefect ? prefect : great;
  currentGameData.Score = record_.score;
  if (grade != ComboType::None) record_.Judge(grade);
  else record_.CountHoldCompletion();  // a held-through hold's second award, worth a Great
  // The notes hand in no note: the lane and place are the ones their grade effect just showed at.
  RunJudgment hit{note ? note->track : hitTrack_, grade, &record_};
  hit.posZ = hitZ_;
  judged.Emit(hit);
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
  if (rhythmLine) miss.posZ = rhythmLine->PointZ(miss.lane);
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
  pauseOffered.Emit(false);
  Zhun_Bei_Fu_Huo(note);
}

void RhythmGameController::NoteGreatShow(int track, float vecZ) {
  if (track < 0 || track >= static_cast<int>(noteGreatItem.size()) || !noteGreatItem[track]) return;
  hitZ_ = vecZ;
  hitTrack_ = track;
  engine::Vector3 p = noteGreatItem[track]->transform.position();
  noteGreatItem[track]->transform.SetPosition({p.x, p.y, vecZ});
  ShowHitEffect(track, vecZ, ComboType::Great);
}

void RhythmGameController::NotePrefectShow(int track, float vecZ) {
  hitZ_ = vecZ;
  hitTrack_ = track;
  ShowHitEffect(track, vecZ, ComboType::Prefect);
}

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

void RhythmGameController::LogJudgment(const NoteObject& note, const char* kind, ComboType grade) {
  const int hitRate = SampleRate();
  if (grade != ComboType::Miss && std::string_view(kind) != "holdEnd" && hitRate > 0) {
    record_.hitOffsetsMs.push_back((JudgmentSample() - note.trackedEvent.StartSample) * 1000.0 / hitRate);
    hitTimed.Emit({note.track, grade, record_.hitOffsetsMs.back(),
                   rhythmLine ? rhythmLine->GetRhythmPoint(note.track) : engine::Vector3{}});
  }
  if (!judgmentLog || !judgmentLog->IsOpen()) return;
  const char* result = grade == ComboType::Prefect ? "Prefect" : grade == ComboType::Great ? "Great" : "Miss";
  const int rate = SampleRate();
  // A completed hold and a miss are no touch: only hits carry their offset from the note's time.
  if (grade == ComboType::Miss || std::string_view(kind) == "holdEnd" || rate <= 0) {
    judgmentLog->Write(engine::Time::frameCount(), note.index, note.track, kind, result, record_.score, record_.combo,
                       record_.hp);
    return;
  }
  const double offsetMs = (JudgmentSample() - note.trackedEvent.StartSample) * 1000.0 / rate;
  judgmentLog->Write(engine::Time::frameCount(), note.index, note.track, kind, result, record_.score, record_.combo,
                     record_.hp, offsetMs);
}

}  // namespace trilane
