#pragma once
// Animator: plays the named states of its controller on its object and the objects below it.
//   Play(name)                 starts the state from its beginning, even when it is the state
//                              already playing (a hit effect replays on every hit);
//   Play(name, normalizedTime) starts it at that fraction of its length.
// The pose of the start time is applied at once; from the next frame on the state advances by
// the frame time (scaled Time.deltaTime with UpdateMode Normal, so it freezes at time scale 0;
// real time with UnscaledTime) × speed. A looping state wraps round; a state that does not loop
// stops on its last pose, then IsPlaying is false and onStateEnd gets its name (once). Properties
// that the new state does not animate keep what the old one left.
// Play on an animator that is not active and enabled does nothing (false), as does an unknown
// state (false, with a log line). When the animator is switched off it forgets its state
// (unless keepStateOnDisable), and when switched on again (or first started) it plays the
// controller's defaultState, if any.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/ui/AnimatorController.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

class GameObject;

class Animator : public Behaviour {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  std::shared_ptr<AnimatorController> controller;
  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;
  bool keepStateOnDisable = false;
  UIEvent<std::string> onStateEnd;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Adds a state to the controller, making a controller of this animator's own when it has none.
  void AddState(std::string name, AnimationClip clip);
  bool HasState(const std::string& name) const;

  bool Play(const std::string& state);
  bool Play(const std::string& state, float normalizedTime);
  // Forgets the state; what it posed stays.
  void Stop();

  // The state is the current one and has not ended.
  bool IsPlaying(const std::string& state) const;
  bool isPlaying() const { return playing_ && !ended_; }
  const std::string& currentState() const { return state_; }
  // Seconds played over the state's length: grows past 1 on a looping state, stays at 1 when a
  // state that does not loop has ended; 0 without a state.
  float normalizedTime() const;

 private:
  const AnimationClip* CurrentClip();
  void Apply(const AnimationClip& clip, float time);
  void ApplyTrack(const AnimationTrack& track, GameObject* target, float value);
  void WarnOnce(const std::string& what);
  void PlayDefaultIfIdle();

  std::string state_;
  size_t stateIndex_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  float time_ = 0;
  float duration_ = 0;
  int playFrame_ = -1;
  std::vector<std::string> warned_;
};

}  // namespace engine
