#pragma once
// UIAnimation: a show/hide animation of one rectangle that panel templates configure: a move
// between two anchored positions, a scale between two x/y scales, or a fade of the rectangle's
// canvas group. Play(action, mode, isEditor): mode 0 plays from the origin pose to the final
// one, mode 1 from final to origin; `playMode` says which of the two runs really animate:
//               mode 0 (origin -> final)            mode 1 (final -> origin)
//   Once        Move/Scale animate; fade in         Move/Scale: action only; alpha 0 at once
//   PingPong    Move/Scale animate; fade in         Move/Scale animate; fade out to targetAplha
//   StartPlay   Move/Scale animate; fade in         Move/Scale: action only; alpha 0 at once
//   EndPlay     Move: jump to final; Scale, Alpha:  Move/Scale animate; fade out to targetAplha
//               action only
// (a fade in runs from targetAplha to 1). Every run ends on its end pose exactly and then calls
// `action`, once. `action` is called in every case, also where nothing moves (Nothing,
// Rotation, no target), so a caller that waits for it (a panel hiding itself) is never stuck.
// A run waits `delayTime` seconds in its start pose, then animates for `time` seconds; progress
// is elapsed / time, shaped by `curve` when `isCurve`. It runs as a sequence on this behaviour
// in `timeMode`: switching the object off stops it without its action. Played while the object
// is off, the run ends at once. A new Play replaces a running one.
// With `isEditor` the run's steps (onPlayEvent, onPlayEnd) are prepared but not started, for a
// caller that drives them itself; a fade always starts. Main thread only.
#include <functional>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/ui/AnimationCurve.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace trilane {

enum class AnimatonModeEnum { Nothing = 0, Move = 1, Scale = 2, Alpha = 3, Rotation = 4 };
enum class PlayMode { Once = 0, PingPong = 1, StartPlay = 2, EndPlay = 3 };

class UIAnimation : public engine::Behaviour {
 public:
  AnimatonModeEnum animationMode = AnimatonModeEnum::Nothing;
  PlayMode playMode = PlayMode::Once;
  // Must live as long as this behaviour (or be set back to null first).
  engine::RectTransform* targetRect = nullptr;
  float time = 0.3f;       // seconds of animation
  float delayTime = 0;     // seconds before it, in the start pose
  bool isCurve = false;
  engine::AnimationCurve curve;  // progress 0..1 over 0..1
  engine::Vector2 originPos;     // anchored positions, canvas units
  engine::Vector2 finalPos;
  engine::Vector2 originSize{1, 1};  // x and y scale
  engine::Vector2 finalSize{1, 1};
  float targetAplha = 0;
  // Unscaled for panels that animate while the game is paused.
  engine::TimeMode timeMode = engine::TimeMode::Scaled;
  // The prepared run: a step at `t` seconds into it (`start`: the time it began, in
  // `timeMode`'s clock), and its end step.
  std::function<void(float t, float start)> onPlayEvent;
  std::function<void()> onPlayEnd;

  void Start() override;
  void OnDisable() override;

  void Play(std::function<void()> action, int mode, bool isEditor);
  // Ends a running animation without its action, on the final pose (alpha 1 for a fade).
  void Stop();
  // Puts the target in the start pose of a run in `mode`.
  void Resume(int mode);
  bool isPlaying() const { return running_ != 0; }

  // The shaped progress (0..1) `elapsed` seconds into the animation.
  float Progress(float elapsed) const;

 private:
  void ExecuteCoroutine(int mode);
  void StopRun();
  // Prepares a run between two poses: `apply` sets the pose at a progress of 0..1.
  void Prepare(std::function<void(float p)> apply, std::function<void()> action);
  void SetPosition(engine::Vector2 position);
  void SetScale(engine::Vector2 scale);
  void SetAlpha(float alpha);
  engine::CanvasGroup* RequireCanvasGroup();

  engine::SequenceId running_ = 0;
  bool played_ = false;  // a Play came before Start: Start leaves the pose alone
};

}  // namespace trilane
