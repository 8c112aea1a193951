/*
 * Builds tweens, advances them once per frame and disposes of them. The factory methods wrap a
 * getter and setter in a driver, hand it to Add and return a handle that carries only the id. Tick
 * adds the frame's time to each record that is due and lets Evaluate do the rest. Killing only
 * marks a record; FreeDead, at the end of Tick, is where marked ones are erased, so raw record
 * pointers survive callbacks. The owning list and the id lookup must change together, as they do
 * in Add and FreeDead.
 */
#include "platform/tween/TweenManager.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/SequenceDriver.h"
#include "platform/tween/TweenLink.h"
#include "platform/tween/TweenRecord.h"

namespace tween {
namespace {
TweenManager* gInstance = nullptr;  // see Instance()

// Zero is a valid length and passes unchanged; -1, NaN and infinity are logged and become 0.
double CheckedDuration(double duration, const char* what) {
  if (std::isfinite(duration) && duration >= 0) return duration;
  engine::Log::Warningf("{0}: the duration {1} is not a length of time; the tween ends at once", what, duration);
  return 0;
}
}  // namespace

TweenManager* TweenManager::Instance() { return gInstance; }

TweenManager::TweenManager() {
  if (gInstance) engine::Log::Error("A second TweenManager was created; the newest one runs the tweens");
  gInstance = this;
  engine_ = engine::Engine::Instance();
  if (!engine_) {
    engine::Log::Error("TweenManager created without a running engine; its tweens will never advance");
    return;
  }
  hookId_ = engine_->AddFrameHook(engine::FramePhase::PostUpdate, [this] { Tick(); });
}

TweenManager::~TweenManager() {
  // The hook captures this, so it must go before the manager does. The engine is compared with the
  // running one first, because engine_ may point at one that is already gone.
  if (engine_ && engine::Engine::Instance() == engine_) engine_->RemoveFrameHook(hookId_);
  // A newer manager may have taken over the instance, and it must not be cleared by an older one's
  // end.
  if (gInstance == this) gInstance = nullptr;
}

TweenRecord* TweenManager::Find(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Each record is allocated on its own, so its address stays the same when the list grows, and both
// the lookup and the returned reference rely on that. Ids start at 1 and are not reused, so a
// default handle's id of 0 finds nothing.
TweenRecord& TweenManager::Add(std::unique_ptr<TweenDriver> driver, double duration, Ease ease) {
  auto record = std::make_unique<TweenRecord>(nextId_++, std::move(driver), duration, ease);
  record->createdFrame = engine_ ? engine_->time().frameCount : 0;
  TweenRecord& r = *record;
  byId_[r.id] = &r;
  records_.push_back(std::move(record));
  return r;
}

template <typename T>
Tween TweenManager::MakeValue(std::function<T()> getter, std::function<void(T)> setter, T from, T to,
                              double duration) {
  if (!setter) {
    engine::Log::Error("A tween was made without a setter; it keeps time but changes nothing");
    // Calling an empty std::function throws, so the driver gets one that does nothing.
    setter = [](T) {};
  }
  auto driver = std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), from, to);
  TweenRecord& r = Add(std::move(driver), CheckedDuration(duration, "Tween"), defaultEase_);
  return Tween(this, r.id);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       double duration) {
  // The end value also fills the start slot as a placeholder: Begin overwrites it from the getter,
  // and without a getter the value is at its end from the first step.
  return MakeValue<float>(std::move(getter), std::move(setter), endValue, endValue, duration);
}

Tween TweenManager::To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
                       engine::Vector2 endValue, double duration) {
  return MakeValue<engine::Vector2>(std::move(getter), std::move(setter), endValue, endValue, duration);
}

Tween TweenManager::To(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                       engine::Vector3 endValue, double duration) {
  return MakeValue<engine::Vector3>(std::move(getter), std::move(setter), endValue, endValue, duration);
}

Tween TweenManager::To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                       engine::Color endValue, double duration) {
  return MakeValue<engine::Color>(std::move(getter), std::move(setter), endValue, endValue, duration);
}

Tween TweenManager::FromTo(float from, float to, double duration, std::function<void(float)> setter) {
  return MakeValue<float>(nullptr, std::move(setter), from, to, duration);
}

// The getter and setter hold a bare pointer to the transform, so the link made below is what stops
// them from running once the object is destroyed. If the object is already being destroyed, Link
// kills the record and the returned handle is dead from the start.
Tween TweenManager::MakeTransform(engine::Transform& transform, engine::Vector3 end, double duration,
                                  TransformValue value) {
  engine::Transform* t = &transform;
  std::function<engine::Vector3()> get;
  std::function<void(engine::Vector3)> set;
  switch (value) {
    case TransformValue::Position:
      get = [t] { return t->position(); };
      set = [t](engine::Vector3 v) { t->SetPosition(v); };
      break;
    case TransformValue::LocalPosition:
      get = [t] { return t->localPosition; };
      set = [t](engine::Vector3 v) { t->localPosition = v; };
      break;
    case TransformValue::LocalScale:
      get = [t] { return t->localScale; };
      set = [t](engine::Vector3 v) { t->localScale = v; };
      break;
  }
  Tween tween = MakeValue<engine::Vector3>(std::move(get), std::move(set), end, end, duration);
  TweenRecord* r = Find(tween.id());
  r->target = transform.gameObject();
  Link(*r, transform.gameObject(), LinkMode::KillOnDestroy);
  return tween;
}

Tween TweenManager::Move(engine::Transform& transform, engine::Vector3 end, double duration) {
  return MakeTransform(transform, end, duration, TransformValue::Position);
}

Tween TweenManager::LocalMove(engine::Transform& transform, engine::Vector3 end, double duration) {
  return MakeTransform(transform, end, duration, TransformValue::LocalPosition);
}

Tween TweenManager::Scale(engine::Transform& transform, engine::Vector3 end, double duration) {
  return MakeTransform(transform, end, duration, TransformValue::LocalScale);
}

Tween TweenManager::DelayedCall(double delay, std::function<void()> action) {
  Tween tween = MakeValue<float>(nullptr, [](float) {}, 0, 1, 0);
  TweenRecord* r = Find(tween.id());
  if (std::isfinite(delay) && delay >= 0) {
    r->delay = delay;
  } else {
    engine::Log::Warningf("DelayedCall: the delay {0} is not a length of time; the call comes at once", delay);
  }
  r->onComplete = std::move(action);
  return tween;
}

TweenSequence TweenManager::NewSequence() {
  TweenRecord& r = Add(nullptr, 0, Ease::Linear);
  // The driver needs the record's address, so the record is added without one. Nothing may
  // evaluate or kill it before this line, since both go through the driver.
  r.driver = std::make_unique<SequenceDriver>(&r);
  return TweenSequence(this, r.id);
}

bool TweenManager::Link(TweenRecord& record, engine::GameObject* object, LinkMode mode) {
  // The old link is dropped first, so a null object or a refused one leaves the record with no
  // link.
  record.link = nullptr;
  record.linkMode = mode;
  if (!object) return true;
  if (object->isDestroyed()) {
    engine::Log::Warningf("A tween was linked to {0}, which is being destroyed; the tween is killed", object->name);
    record.MarkKilled();
    return false;
  }
  if (!object->GetComponent<TweenLink>()) object->AddComponent<TweenLink>();
  record.link = object;
  return true;
}

void TweenManager::OnLinkDestroyed(engine::GameObject* object) {
  for (auto& r : records_) {
    if (r->link != object) continue;
    // Cleared on killed records too, since they can stay in the list for a while and must not keep
    // a pointer to a freed object.
    r->link = nullptr;
    if (!r->killed) r->MarkKilled();
  }
}

template <typename Match>
int TweenManager::KillMatching(Match match, bool complete) {
  // Completing runs callbacks, which may make or kill tweens: pick the victims first, then act on
  // each one that is still alive. Records are never freed outside Tick, so the pointers hold.
  std::vector<TweenRecord*> victims;
  for (auto& r : records_)
    if (!r->killed && match(*r)) victims.push_back(r.get());
  int killed = 0;
  for (TweenRecord* r : victims) {
    // An earlier victim's callbacks, or the killing of its sequence, may have killed this one
    // already; it is then neither finished again nor counted.
    if (r->killed) continue;
    if (complete) r->Finish();
    r->MarkKilled();
    ++killed;
  }
  return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  return KillMatching([target](const TweenRecord& r) { return r.target == target; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
  return KillMatching(
      [id](const TweenRecord& r) {
        // A numeric tag yields null here, so the string "7" does not match a tween tagged with the
        // number 7.
        auto* s = std::get_if<std::string>(&r.tag);
        return s && *s == id;
      },
      complete);
}

int TweenManager::KillById(int id, bool complete) {
  return KillMatching(
      [id](const TweenRecord& r) {
        auto* n = std::get_if<int>(&r.tag);
        return n && *n == id;
      },
      complete);
}

int TweenManager::KillAll(bool complete) {
  // Only the outermost: killing a sequence kills its steps, completing it completes them.
  return KillMatching([](const TweenRecord& r) { return r.parent == nullptr; }, complete);
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (auto& r : records_)
    if (!r->killed && r->target == target) return true;
  return false;
}

int TweenManager::activeCount() const {
  int n = 0;
  for (auto& r : records_)
    if (!r->killed) ++n;
  return n;
}

void TweenManager::Tick() {
  // A nested call from a callback would advance tweens twice and free records that the outer loop
  // is still using.
  if (ticking_ || !engine_) return;
  ticking_ = true;
  const engine::TimeState& time = engine_->time();
  const int frame = time.frameCount;
  // Tweens made during this update wait for the next frame, as do those made earlier this frame.
  const size_t n = records_.size();
  // Callbacks may add records and make the list reallocate, so the loop uses an index and a count
  // fixed beforehand instead of iterators.
  for (size_t i = 0; i < n; ++i) {
    TweenRecord* r = records_[i].get();
    if (r->killed || r->parent || r->paused || r->createdFrame >= frame) continue;
    if (r->LinkGone()) {
      r->MarkKilled();
      continue;
    }
    if (r->link && r->linkMode == LinkMode::PauseWhileInactive && !r->link->activeInHierarchy()) continue;
    const double dt = r->timeMode == engine::TimeMode::Scaled ? time.deltaTime : time.unscaledDeltaTime;
    // A tween that has not begun still goes through at a time step of 0: with no delay it reads
    // its start value and shows the start pose even while the game is frozen.
    if (dt <= 0 && r->begun) continue;  // frozen: nothing would change
    r->elapsed += dt;
    r->Evaluate(r->elapsed, true);
    // Evaluate only sets completed; marking the record killed here is what lets FreeDead drop it.
    if (r->completed && !r->killed) r->MarkKilled();
  }
  FreeDead();
  ticking_ = false;
}

void TweenManager::FreeDead() {
  // A dead step stays while its sequence lives (the timeline points at it); killing a sequence
  // kills its steps, so they all go together. Mark first: the test reads the parent.
  bool any = false;
  for (auto& r : records_) {
    r->doomed = r->killed && (!r->parent || r->parent->killed);
    any = any || r->doomed;
  }
  if (!any) return;
  // The lookup entries go first, while the records that hold their ids still exist.
  for (auto& r : records_)
    if (r->doomed) byId_.erase(r->id);
  std::erase_if(records_, [](const std::unique_ptr<TweenRecord>& r) { return r->doomed; });
}

}  // namespace tween
