/*
 * Turns changes of a behaviour's effective state into its Awake, OnEnable and OnDisable hooks, and
 * ties its sequences to that state. onEnabledCalled_ remembers which side was last reported, so
 * asking again for the same state does nothing. The sequences themselves are held by the object's
 * World, with this behaviour passed as their owner.
 */
#include "platform/engine/core/Behaviour.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() { LiveSlot::Release(liveId_); }

Transform& Behaviour::transform() const { return gameObject_->transform; }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on)
    CallEnableIfNeeded();
  else
    CallDisableIfNeeded();
}

void Behaviour::CallEnableIfNeeded() {
  if (onEnabledCalled_ || !isActiveAndEnabled()) return;
  if (!awoken_) {
    // Set before the call, so Awake does not run a second time if it switches the behaviour off
    // and on itself.
    awoken_ = true;
    Awake();
    if (!isActiveAndEnabled()) return;  // Awake switched it off
  }
  onEnabledCalled_ = true;
  OnEnable();
}

void Behaviour::CallDisableIfNeeded() {
  if (!onEnabledCalled_) return;
  onEnabledCalled_ = false;
  // Sequences stop first, so OnDisable finds them already ended.
  if (gameObject_) gameObject_->world_->StopSequencesOf(this);
  OnDisable();
}

SequenceId Behaviour::StartSequence(TimeMode mode, std::vector<Step> steps) {
  if (!isActiveAndEnabled()) return 0;
  return gameObject_->world_->AddSequence(this, mode, std::move(steps), false);
}

SequenceId Behaviour::StartRepeating(TimeMode mode, std::vector<Step> steps) {
  if (!isActiveAndEnabled()) return 0;
  return gameObject_->world_->AddSequence(this, mode, std::move(steps), true);
}

void Behaviour::StopSequence(SequenceId id) {
  if (gameObject_) gameObject_->world_->StopSequence(this, id);
}

void Behaviour::StopAllSequences() {
  if (gameObject_) gameObject_->world_->StopSequencesOf(this);
}

}  // namespace engine
