// Death, rewind and revive: the music rewinds under the fatal note, the death panel offers a
// revive, and a granted revive goes back two seconds and waits for Play with one heart.
#include <algorithm>
#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/data/store/MilestoneRule.h"
#include "game/play/NoteLongPress.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

namespace {
constexpr double kTapRewindSeconds = 0.15;
constexpr double kRewindTweenSeconds = 0.4;
constexpr float kDeathPanelDelay = 1.0f;
constexpr double kReviveRewindSeconds = 2.0;
constexpr int kMaxRevives = 5;
constexpr int kDefaultInvincibleSeconds = 3;

void HideVariants(NoteObject& note) {
  for (engine::GameObject* v : note.allNormalLowTide)
    if (v) v->SetActive(false);
  for (engine::GameObject* v : note.allNormalHighTide)
    if (v) v->SetActive(false);
}
}  // namespace

// Entered from UpdateHP once no heart is left. Sound and touch go off before the phase becomes
// Dying, then the music position runs back and afterRewind decides between the death panel and a
// restart. The note may be null.
void RhythmGameController::Zhun_Bei_Fu_Huo(NoteObject* note) {
  P = false;
  audioCom->SetVolume(0);
  audioCom->SetPitch(0);
  TouchEnable = false;
  EnterPhase(RunPhase::Dying);
  deathData_ = currentGameData;
  int rate = SampleRate();
  // A tap goes back 0.15 s. A hold adds the time its length takes to pass: at 48000 samples per
  // second, length 12 and speed 6 that is 96000 + 7200 = 103200 samples. The speed test guards the
  // division, and a null note fails the cast and counts as a tap.
  int back = static_cast<int>(std::ceil(rate * kTapRewindSeconds));
  if (auto* hold = dynamic_cast<NoteLongPress*>(note); hold && NoteSpeed() > 0)
    back = static_cast<int>(std::ceil(rate * std::fabs(hold->length) / NoteSpeed())) + back;
  int s0 = musicPlayer->GetCurrentSampleTime();
  bool isDouble = note && note->trackedEvent.IsDouble;
  // Captures isDouble by value, since it runs after this method has returned and the note may be
  // back in its pool by then.
  auto afterRewind = [this, isDouble] {
    if (!IsDeathPending()) return;  // restarted or unloaded while rewinding
    if (!KeYiFuHuo()) {
      engine::Log::Info("RhythmGameController: no revive left; the song starts over");
      // The report reads the run's record and progress, so it has to go out before the restart.
      Level_Fail(isDouble);
      RestartLevel();
      return;
    }
    StartDelay(kDeathPanelDelay, [this, isDouble] {
      if (!IsDeathPending()) return;  // revived or restarted meanwhile
      if (DeathPanelShow()) return;
      engine::Log::Warning("RhythmGameController: no death panel to offer a revive; the song starts over");
      Level_Fail(isDouble);
      RestartLevel();
    });
  };
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  // With no tween manager the rewind is one jump to the same end position, and the same follow-up
  // runs at once.
  if (!tweens) {
    musicPlayer->SeekToSample(std::max(0, s0 - back));
    afterRewind();
    return;
  }
  // x grows from 0 to back, so the position falls from s0. Clamping at 0 covers a death near the
  // start of the song.
  tweens->FromTo(0, static_cast<float>(back), kRewindTweenSeconds, [this, s0](float x) {
          musicPlayer->SeekToSample(std::max(0, s0 - static_cast<int>(std::ceil(x))));
        })
      .SetTarget(this)
      .OnComplete([this, s0, back, afterRewind] {
        // Seeks once more from the whole-number distance, so the final position does not hang on
        // the tween's last float value.
        musicPlayer->SeekToSample(std::max(0, s0 - back));
        afterRewind();
      });
}

// KeYiFuHuo lifts the revive limit while this holds, and ReviveStart does not offer the pause. A
// missing cache or song row counts as false.
bool RhythmGameController::GuideWithoutScore() const {
  GameCacheData* cache = GameCacheData::Instance();
  const datatable_level* row = CurrentMusicInfo();
  return cache && row && row->musicPath == cache->GuideMusicName && cache->GetMaxScore(row->musicPath) == 0;
}

bool RhythmGameController::DeathPanelShow() {
  deathData_ = currentGameData;
  DeathOffer offer{currentGameData};
  EnterPhase(RunPhase::Offered);
  SetPlayClock(false);
  // The answer is read from the offer right after Emit, so a listener must set it before its
  // handler returns. On false the caller reports the failure and restarts the song.
  died.Emit(offer);
  return offer.offered;
}

// Revive raises the count, so with 4 revives used a fifth is still granted and a sixth is refused.
bool RhythmGameController::KeYiFuHuo() const { return GuideWithoutScore() || record_.revives < kMaxRevives; }

// Starts from the position the death's rewind left and goes back further. The phase then tells
// whether Play came before or after the settling step below: ReviveStart notes an early press, and
// that step acts on it.
void RhythmGameController::Revive() {
  if (!IsDeathPending()) {
    engine::Log::Warning("RhythmGameController: Revive without a death waiting for one; ignored");
    return;
  }
  EnterPhase(RunPhase::ReviveSettling);
  int rate = SampleRate();
  int s = musicPlayer->GetCurrentSampleTime();
  int back = static_cast<int>(std::ceil(rate * kReviveRewindSeconds));
  int target = s - back;
  // Example: at sample 48000 with a rate of 48000, back is 96000 and target is -48000. The lead-in
  // becomes (96000 - 48000) / 48000 = 1 s and the music is set to sample 0.
  if (target < 0) {
    // The part of the two seconds before the music's start is played as lead-in.
    leadInTimeLeft = rate > 0 ? static_cast<float>(back - s) / rate : 0.0f;
    // Tells ReviveStart to enter LeadIn and leave the audio for the countdown to start.
    // ReviveStart sets it back to true.
    canleadIn = false;
    timeLeftToPlay = leadInTimeLeft - musicPlayer->GetTotalDelayInSeconds();
    audioDue = true;
    target = 0;
  }
  musicPlayer->SeekToSample(target);
  // Unscaled time, because the play clock is stopped at the end of this method and the wait must
  // still run out.
  StartSequence(engine::TimeMode::Unscaled,
                {engine::Step::EndOfFrame(), engine::Step::EndOfFrame(), engine::Step::EndOfFrame(),
                 engine::Step::Do([this] {
                   // Restarted or given a new song meanwhile.
                   if (phase_ != RunPhase::ReviveSettling && phase_ != RunPhase::ReviveGoingOn) return;
                   musicPlayer->Pause();
                   reviveSettled.Emit();
                   CurMiss = nullptr;
                   // The death set the pitch to 0. It is restored here with the audio paused,
                   // while the volume stays at 0 until ReviveStart.
                   audioCom->SetPitch(MusicSpeed());
                   audioCom->Pause();
                   ResurrectionResetData();
                   // Read before EnterPhase overwrites the phase that remembers the early press.
                   const bool playPressed = phase_ == RunPhase::ReviveGoingOn;
                   EnterPhase(RunPhase::ReviveReady);
                   if (playPressed) ReviveStart();
                 })});
  ++record_.revives;
  // One heart: the first counted miss after the revive is a death again.
  record_.hp = 1;
  // The revive count and the single heart are already set, so a listener reading the record sees
  // the new values.
  revived.Emit();
  SetPlayClock(false);  // until Play
}

void RhythmGameController::GoOnAfterRevive() { ReviveStart(); }

// May be called before the rewind has settled. The first early call only moves the phase to
// ReviveGoingOn, further ones change nothing, and the settling step in Revive calls again once the
// phase is ReviveReady.
void RhythmGameController::ReviveStart() {
  if (!IsReviveWaiting()) {
    engine::Log::Warning("RhythmGameController: ReviveStart without a revive waiting; ignored");
    return;
  }
  if (!IsReviveReady()) {
    // The song goes on once the revive's rewind has settled.
    if (phase_ == RunPhase::ReviveSettling) EnterPhase(RunPhase::ReviveGoingOn);
    return;
  }
  // With the audio held back by the rewind's lead-in, the lead-in countdown starts it.
  EnterPhase(canleadIn ? RunPhase::Playing : RunPhase::LeadIn);
  P = true;
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->HideBanner();  // the death and continue screens' banner goes as the notes fall again
  audioCom->SetVolume(cache ? static_cast<float>(cache->SoundSwitch()) : 1.0f);
  if (canleadIn) musicPlayer->Play();
  else canleadIn = true;  // the lead-in countdown starts the audio
  isInvincible = true;
  int seconds = cache ? cache->InvincibleTime : kDefaultInvincibleSeconds;
  if (seconds < 0) {
    engine::Log::Warningf("RhythmGameController: invincibility of {0} s; none given", seconds);
    seconds = 0;
  }
  invincibleTimeLeft = static_cast<float>(seconds);
  // Zero seconds switches invincibility off again before the test below, so invincibilityStarted
  // is not emitted.
  if (invincibleTimeLeft <= 0) isInvincible = false;
  TouchEnable = true;
  SetPlayClock(true);
  if (isInvincible) invincibilityStarted.Emit();
  // UpdateHP withdrew the pause at the death, and this gives it back.
  if (!GuideWithoutScore()) pauseOffered.Emit(true);
  isStartLevel = true;
}

// While the flag is set, OutScreenMiss disables a passing note without counting a miss, so the
// time left here decides when hearts can be lost that way again.
void RhythmGameController::UpdateInvincible(float dt) {
  if (!isInvincible) return;
  invincibleTimeLeft -= dt;
  if (invincibleTimeLeft <= 0) {
    invincibleTimeLeft = 0;
    isInvincible = false;
  }
}

void RhythmGameController::ResetData() {
  noteObjectsEvent.clear();
  for (NoteObject* note : LiveNotes())
    if (note->isDisableNoteObject) HideVariants(*note);
}

// Rebuilds the unjudged list from the notes still on the field, lowest z first, because notes
// travel from the lane's higher z down to the line. Notes at z 5, 1 and 3 are listed as 1, 3, 5.
// The stable sort keeps notes at equal z in their child order.
void RhythmGameController::ResurrectionResetData() {
  ResetData();
  std::vector<NoteObject*> notes = LiveNotes();
  std::stable_sort(notes.begin(), notes.end(), [](const NoteObject* a, const NoteObject* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  for (NoteObject* note : notes) {
    if (note->isDisableNoteObject) HideVariants(*note);
    else noteObjectsEvent.push_back(note);
    // Disabled notes are reset too, though they stay out of the unjudged list.
    note->ResetNote();
  }
}

void RhythmGameController::Level_Fail(bool isDouble) {
  LevelFailReport report;
  GameCacheData* cache = GameCacheData::Instance();
  report.name = cache ? cache->PlayerPlayMusicID() : std::string();
  // Rounded up to a whole percent, with speedUpIdx counting as full hundreds: progress 0.25 and
  // index 1 give 125.
  report.rate = std::ceil((currentGameData.Progress + speedUpIdx) * 100);
  // Codes 1 and 2 are a short and a long note, and a double adds 2. UpdateHP sets Long for
  // whatever is not a short note, a missing note included.
  if (deathType_ == RhythmItmeType::Short) report.type = isDouble ? 3 : 1;
  else if (deathType_ == RhythmItmeType::Long) report.type = isDouble ? 4 : 2;
  report.scores = record_.score;
  report.miss = record_.missTimes;
  report.revive = record_.revives;
  report.star = GetStar();
  failReported.Emit(report);
  AnalyticsUtility::Track_Level_Fail(report);
}

int RhythmGameController::GetStar() const {
  return MilestoneRule::ForRun(currentGameData.Progress, currentGameData.IfiniteCount);
}

}  // namespace trilane
