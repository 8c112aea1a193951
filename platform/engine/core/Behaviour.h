#pragma once
// Behaviour: the base of every component that hangs on a GameObject. The frame loop calls the
// hooks below on the main thread, in this order for one behaviour:
//   Awake      once, when the behaviour is added to an object that is active in the hierarchy,
//              or when its object first becomes active;
//   OnEnable   after Awake, and whenever it becomes active and enabled again;
//   Start      once, before the first Update it gets (on the frame after it was added);
//   Update, then (after every Update of the frame and the sequences) LateUpdate, every frame
//              while active and enabled;
//   OnDisable  when it stops being active and enabled (switched off, object deactivated,
//              destroyed);
//   OnDestroy  once, when it or its object is destroyed (at the end of the frame).
// A behaviour that is switched off gets no Update and its sequences stop. The application hooks
// reach every live behaviour whose object is active.
#include <functional>
#include <vector>

#include "platform/engine/core/LiveSlot.h"
#include "platform/engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  // This behaviour's liveness slot, for Ref<T>.
  LiveSlot::Id liveId() const { return liveId_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // Starts a sequence owned by this behaviour. Its leading action steps run at once; waits are
  // counted from the next frame on. Returns 0 (and starts nothing) when the behaviour is not
  // active and enabled, as the game's timers expect of a hidden panel.
  SequenceId StartSequence(TimeMode mode, std::vector<Step> steps);
  // The same, starting over from the first step each time the last one is done.
  SequenceId StartRepeating(TimeMode mode, std::vector<Step> steps);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class World;
  void CallEnableIfNeeded();
  void CallDisableIfNeeded();

  LiveSlot::Id liveId_ = LiveSlot::Claim();
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyed_ = false;
  int startFrame_ = -1;  // frame on which it became eligible for Start
};

}  // namespace engine
