/*
 * Moves, scales or fades a target between two poses and calls an action at the end. Play drops any
 * earlier run, picks the poses from animationMode, playMode and mode, and stores two callbacks
 * through Prepare; ExecuteCoroutine then builds one engine sequence that waits, ticks onPlayEvent
 * and finishes with onPlayEnd. running_ holds that sequence's id, or 0 when none runs. With
 * isEditor set, a move or scale is prepared but not started.
 */
#include "game/ui/framework/UIAnimation.h"

#include <algorithm>

#include "game/ui/framework/XTimer.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane {

namespace {
// Exact at both ends, so that a run lands on its end pose to the bit.
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float p) { return p >= 1 ? b : a + (b - a) * p; }
float Lerp(float a, float b, float p) { return p >= 1 ? b : a + (b - a) * p; }
}  // namespace

// A Play that came before Start has already set its own pose; the test on played_ keeps Start from
// overwriting it.
void UIAnimation::Start() {
  if (!played_ && animationMode == AnimatonModeEnum::Move && targetRect) SetPosition(finalPos);
}

void UIAnimation::OnDisable() { running_ = 0; }  // the engine stops the sequence itself

// Half a second into a time of 2 gives 0.25 before the curve. The clamp comes after the curve, so
// a curve cannot overshoot the poses; a time of 0 counts as finished, which avoids the division.
float UIAnimation::Progress(float elapsed) const {
  if (time <= 0) return 1;
  float p = elapsed / time;
  if (isCurve) p = curve.Evaluate(p);
  return std::clamp(p, 0.0f, 1.0f);
}

// mode 1 runs from final to origin, any other value forwards. Where playMode skips a direction,
// action is still called, before Play returns.
void UIAnimation::Play(std::function<void()> action, int mode, bool isEditor) {
  // The earlier run stops where it stands, and its action is dropped with onPlayEnd below.
  StopRun();
  played_ = true;
  onPlayEvent = nullptr;
  onPlayEnd = nullptr;
  // Holds action by reference, so it may be used only on paths that have not moved action into
  // Prepare.
  auto finish = [&action] {
    if (action) action();
  };
  if (!targetRect) {
    if (animationMode != AnimatonModeEnum::Nothing)
      engine::Log::Warningf("UIAnimation on {0}: no target to animate", gameObject()->name);
    finish();
    return;
  }
  const bool back = mode == 1;  // final -> origin
  switch (animationMode) {
    case AnimatonModeEnum::Nothing:
    case AnimatonModeEnum::Rotation:  // rotations are not animated
      finish();
      return;
    case AnimatonModeEnum::Move:
      if (back) {
        if (playMode != PlayMode::PingPong && playMode != PlayMode::EndPlay) return finish();
        SetPosition(finalPos);
        Prepare([this](float p) { SetPosition(Lerp(finalPos, originPos, p)); }, std::move(action));
      } else {
        if (playMode == PlayMode::EndPlay) {
          SetPosition(finalPos);
          return finish();
        }
        SetPosition(originPos);
        Prepare([this](float p) { SetPosition(Lerp(originPos, finalPos, p)); }, std::move(action));
      }
      break;
    case AnimatonModeEnum::Scale:
      if (back) {
        if (playMode != PlayMode::PingPong && playMode != PlayMode::EndPlay) return finish();
        Prepare([this](float p) { SetScale(Lerp(finalSize, originSize, p)); }, std::move(action));
      } else {
        if (playMode == PlayMode::EndPlay) return finish();
        SetScale(originSize);
        Prepare([this](float p) { SetScale(Lerp(originSize, finalSize, p)); }, std::move(action));
      }
      break;
    case AnimatonModeEnum::Alpha:
      isEditor = false;  // a fade always runs
      RequireCanvasGroup();
      if (back) {
        if (playMode == PlayMode::Once || playMode == PlayMode::StartPlay) {
          SetAlpha(0);
          return finish();
        }
        Prepare([this](float p) { SetAlpha(Lerp(1.0f, targetAplha, p)); }, std::move(action));
      } else {
        if (playMode == PlayMode::EndPlay) return finish();
        Prepare([this](float p) { SetAlpha(Lerp(targetAplha, 1.0f, p)); }, std::move(action));
      }
      break;
  }
  if (!isEditor) ExecuteCoroutine(mode);
}

void UIAnimation::Prepare(std::function<void(float p)> apply, std::function<void()> action) {
  onPlayEvent = [this, apply](float t, float) { apply(Progress(t)); };
  onPlayEnd = [apply, action = std::move(action)] {
    // Lands on the end pose even if the last tick or the curve stopped short of 1, and does so
    // before action runs.
    apply(1);
    if (action) action();
  };
}

void UIAnimation::ExecuteCoroutine(int mode) {
  const float start = timeMode == engine::TimeMode::Scaled ? engine::Time::time() : engine::Time::unscaledTime();
  std::vector<engine::Step> steps;
  // With a delay, Resume sets the pose to wait in; without one, the timed steps begin a frame
  // later.
  if (delayTime > 0) {
    steps.push_back(engine::Step::Do([this, mode] { Resume(mode); }));
    steps.push_back(engine::Step::Wait(delayTime));
  } else {
    steps.push_back(engine::Step::NextFrame());
  }
  auto tick = [this, start](float t) {
    if (onPlayEvent) onPlayEvent(t, start);
  };
  auto end = [this] {
    // Cleared before the step runs: a Play started by that step stores its own id here, which must
    // not be wiped.
    running_ = 0;
    // A copy: the end step may start another Play, which replaces onPlayEnd.
    std::function<void()> step = onPlayEnd;
    if (step) step();
  };
  for (engine::Step& s : XTimer::InTimingPaSteps(timeMode, time, std::move(tick), end)) steps.push_back(std::move(s));
  running_ = StartSequence(timeMode, std::move(steps));
  if (running_ == 0) end();  // switched off: nothing would tick, so end on the final pose now
}

void UIAnimation::StopRun() {
  if (running_ != 0) StopSequence(running_);
  running_ = 0;
}

// Jumps to the final pose whichever way the run was going, and does not call its action.
void UIAnimation::Stop() {
  StopRun();
  if (!targetRect) return;
  switch (animationMode) {
    case AnimatonModeEnum::Move:
      SetPosition(finalPos);
      break;
    case AnimatonModeEnum::Scale:
      SetScale(finalSize);
      break;
    case AnimatonModeEnum::Alpha:
      SetAlpha(1);
      break;
    default:
      break;
  }
}

void UIAnimation::Resume(int mode) {
  if (!targetRect) return;
  switch (animationMode) {
    case AnimatonModeEnum::Move:
      SetPosition(mode == 1 ? finalPos : originPos);
      break;
    case AnimatonModeEnum::Scale:
      SetScale(mode == 1 ? finalSize : originSize);
      break;
    case AnimatonModeEnum::Alpha:
      SetAlpha(targetAplha);
      break;
    default:
      break;
  }
}

// The setters do not test targetRect; Start, Play, Stop and Resume do so first, and it has to stay
// set while a run ticks.
void UIAnimation::SetPosition(engine::Vector2 position) { targetRect->SetAnchoredPosition(position); }

void UIAnimation::SetScale(engine::Vector2 scale) {
  // z is 0 as the templates were made; nothing in the UI reads it.
  targetRect->transform().localScale = {scale.x, scale.y, 0};
}

void UIAnimation::SetAlpha(float alpha) { RequireCanvasGroup()->alpha = alpha; }

// Adds the group on first use, so a target can do without one until it is faded.
engine::CanvasGroup* UIAnimation::RequireCanvasGroup() {
  engine::GameObject* object = targetRect->gameObject();
  engine::CanvasGroup* group = object->GetComponent<engine::CanvasGroup>();
  return group ? group : object->AddComponent<engine::CanvasGroup>();
}

}  // namespace trilane
