// Pools, spawning and the timing of travel.
#include <algorithm>

#include "game/play/LaneController.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

namespace trilane {

// Pools are keyed by the names in noteObjs. GetFreshNoteObject picks a name by its index there, so
// the order of noteObjs matters.
void RhythmGameController::InitPools() {
  for (auto& [name, factory] : noteObjs) poolDic.GetOrCreate(name, factory, nullptr);
}

// Travel time from the spawning lane to the line: z 40 to z 10 at speed 15 takes 2 s. Returns 0
// when the speed is not positive or either end is missing, which leaves no spawn lead.
double RhythmGameController::GetSecsToTarget() const {
  float speed = NoteSpeed();
  if (speed <= 0 || !lanesNode || !rhythmLine) return 0;
  return (lanesNode->transform.position().z - rhythmLine->transform().position().z) / speed;
}

int RhythmGameController::GetSpawnSampleOffset() const { return static_cast<int>(GetSecsToTarget() * SampleRate()); }

int RhythmGameController::SampleRate() const {
  if (playingChart) return playingChart->GetSampleRate();
  return musicPlayer->GetSampleRate();
}

int RhythmGameController::CurSampleTime() const { return musicPlayer->GetCurrentSampleTime(); }

// The remaining lead-in puts the time before the music's start. With 1.5 s left, pitch 1, rate
// 48000 and nothing processed yet, the result is -72000.
int RhythmGameController::DelayedSampleTime() const {
  int lead = static_cast<int>(audioCom->pitch() * leadInTimeLeft * SampleRate());
  return musicPlayer->GetProcessedSampleTime() - lead;
}

// Spawns notes early enough to reach the line on time: at time -72000 with a travel offset of
// 96000, events starting before sample 24000 are due. The loop stops at the first event not yet
// due, so allNewEvents must be ordered by StartSample.
void RhythmGameController::CheckSpawnNext() {
  if (noteLanes.empty() || !noteLanes[0] || !rhythmLine) return;
  int due = DelayedSampleTime() + GetSpawnSampleOffset();
  while (pendingEventIdx < static_cast<int>(allNewEvents.size()) && allNewEvents[pendingEventIdx].StartSample < due) {
    const NewChartEvent& evt = allNewEvents[pendingEventIdx];
    NoteObject* note = noteLanes[0]->Spawn(evt, pendingEventIdx);
    if (note) {
      note->SetTargetPosition(rhythmLine->GetRhythmPoint(evt.Track));
      if (note->IsTested()) AddNoteObjects(note);
      else note->Disable();  // a hold's end piece: nothing to judge
    }
    // Advances even when Spawn returned nothing, so a failed event is skipped and cannot hold up
    // the loop.
    ++pendingEventIdx;
  }
}

NoteObject* RhythmGameController::GetFreshNoteObject(int val) {
  if (val < 0 || val >= static_cast<int>(noteObjs.size())) return nullptr;
  const std::string& key = noteObjs[val].first;
  engine::GameObject* copy = poolDic.Spawn(key, actNotesParent);
  if (!copy) return nullptr;
  NoteObject* note = copy->GetComponent<NoteObject>();
  if (!note) {
    engine::GameObject::Destroy(copy);
    return nullptr;
  }
  // ReturnNoteObjectToPool finds the right pool by this key.
  note->poolID = key;
  copy->SetActive(true);
  note->SetEnabled(true);
  return note;
}

// The object will be handed out again as another note, so the unjudged list, noDic and CurMiss
// must drop it first. A pointer left behind would then refer to the wrong note.
void RhythmGameController::ReturnNoteObjectToPool(NoteObject* obj) {
  if (!obj) return;
  RemoveNoteObjects(obj);
  for (auto it = noDic.begin(); it != noDic.end();)
    it = it->second == obj ? noDic.erase(it) : std::next(it);
  if (CurMiss == obj) CurMiss = nullptr;
  obj->SetEnabled(false);
  if (pool::ObjectPool* pool = poolDic.Find(obj->poolID)) pool->Despawn(obj->gameObject());
}

void RhythmGameController::AddNoteObjects(NoteObject* no) { noteObjectsEvent.push_back(no); }

// A note not in the list is ignored, which lets a note be removed when judged and again when it
// returns to its pool.
void RhythmGameController::RemoveNoteObjects(NoteObject* no) {
  auto it = std::find(noteObjectsEvent.begin(), noteObjectsEvent.end(), no);
  if (it != noteObjectsEvent.end()) noteObjectsEvent.erase(it);
}

// Gathers a new list on each call, in child order, skipping inactive children and notes marked
// isRecovery.
std::vector<NoteObject*> RhythmGameController::LiveNotes() const {
  std::vector<NoteObject*> out;
  if (!actNotesParent) return out;
  for (const auto& child : actNotesParent->children())
    if (child->activeSelf())
      if (auto* note = child->GetComponent<NoteObject>(); note && !note->isRecovery) out.push_back(note);
  return out;
}

}  // namespace trilane
