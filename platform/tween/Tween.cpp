/*
 * Carries out the calls made on a tween handle. Each call looks its record up afresh through
 * Record instead of keeping a pointer to it. Most setters, Pause and Play only write fields that
 * the manager's Tick or the record's Evaluate reads later, while SetLink and Kill act at once.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRecord.h"

namespace tween {

// The manager is compared with the current instance before it is followed, so a handle that
// outlives its manager gets null. Killed records stay findable until the tick frees them, hence
// the second test.
TweenRecord* Tween::Record(const char* what) const {
  TweenRecord* r = nullptr;
  if (manager_ && TweenManager::Instance() == manager_) r = manager_->Find(id_);
  if (r && r->killed) r = nullptr;
  if (!r && what && *what) engine::Log::Warningf("Tween {0}: {1} on a tween that is no longer running", id_, what);
  return r;
}

bool Tween::IsActive() const { return Record("") != nullptr; }

bool Tween::IsPlaying() const {
  TweenRecord* r = Record("");
  return r && !r->paused && !r->completed;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Record("SetEase")) {
    r->ease = ease;
    // Eased prefers a custom curve whenever one is set, so the named ease takes effect only once
    // the curve is cleared.
    r->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  TweenRecord* r = Record("SetEase");
  if (!r) return *this;
  if (!curve) {
    engine::Log::Warningf("Tween {0}: SetEase without a curve; the ease stays {1}", id_, EaseName(r->ease));
    return *this;
  }
  r->customEase = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  TweenRecord* r = Record("SetDelay");
  if (!r) return *this;
  // Evaluate subtracts the delay from the elapsed time, so a late change would make the value
  // jump: at 1.0 s, raising the delay from 0.2 to 0.5 would cut the run from 0.8 to 0.5.
  if (r->parent || r->begun) {
    engine::Log::Warningf("Tween {0}: SetDelay after it has begun or joined a sequence is ignored", id_);
    return *this;
  }
  if (!std::isfinite(seconds) || seconds < 0) {
    engine::Log::Warningf("Tween {0}: the delay {1} is not a length of time; no delay", id_, seconds);
    seconds = 0;
  }
  r->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenRecord* r = Record("SetLoops");
  if (!r) return *this;
  if (r->parent) {
    engine::Log::Warningf("Tween {0}: SetLoops after it joined a sequence is ignored", id_);
    return *this;
  }
  // Evaluate takes a negative count as endless and would end a count of 0 at once, so 0 or -3
  // becomes 1.
  if (loops < -1 || loops == 0) {
    engine::Log::Warningf("Tween {0}: {1} loops is not a loop count; it plays once", id_, loops);
    loops = 1;
  }
  r->loops = loops;
  r->loopType = type;
  return *this;
}

Tween& Tween::SetUpdate(engine::TimeMode mode) {
  if (TweenRecord* r = Record("SetUpdate")) r->timeMode = mode;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (TweenRecord* r = Record("SetTarget")) r->target = target;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (TweenRecord* r = Record("SetId")) r->tag = std::move(id);
  return *this;
}

Tween& Tween::SetId(int id) {
  if (TweenRecord* r = Record("SetId")) r->tag = id;
  return *this;
}

Tween& Tween::SetLink(engine::GameObject* object, LinkMode mode) {
  if (TweenRecord* r = Record("SetLink")) manager_->Link(*r, object, mode);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenRecord* r = Record("OnStart")) r->onStart = std::move(callback);
  return *this;
}

// A callback may replace itself while it runs: Call puts the old one back only if the slot is
// still empty.
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Record("OnUpdate")) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Record("OnComplete")) r->onComplete = std::move(callback);
  return *this;
}

void Tween::Pause() {
  TweenRecord* r = Record("");
  if (!r) return;
  if (r->parent) {
    engine::Log::Warningf("Tween {0} is a step of a sequence; pause the sequence instead", id_);
    return;
  }
  r->paused = true;
}

void Tween::Play() {
  TweenRecord* r = Record("");
  if (!r) return;
  if (r->parent) {
    engine::Log::Warningf("Tween {0} is a step of a sequence; play the sequence instead", id_);
    return;
  }
  r->paused = false;
}

void Tween::Kill(bool complete) {
  TweenRecord* r = Record("");
  if (!r) return;
  // Finish may run callbacks but frees no record, so r is still valid for MarkKilled.
  if (complete) r->Finish();
  r->MarkKilled();
}

}  // namespace tween
