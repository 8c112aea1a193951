/*
 * Runs named states and writes their curve values into the object tree. Play looks the state up in
 * the controller, sets the clock and applies the starting pose; Update later advances time_. Both
 * go through Apply, which samples each track and hands the value to ApplyTrack. After a state that
 * does not loop has finished, playing_ stays true and ended_ marks the finish, so the state's name
 * and normalized time can still be read.
 */
#include "platform/engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Animator::AddState(std::string name, AnimationClip clip) {
  if (!controller) controller = std::make_shared<AnimatorController>();
  controller->AddState(std::move(name), std::move(clip));
}

bool Animator::HasState(const std::string& name) const { return controller && controller->HasState(name); }

// Covers a controller that was assigned after OnEnable ran; if a state is already playing, nothing
// happens.
void Animator::Start() { PlayDefaultIfIdle(); }

void Animator::OnEnable() { PlayDefaultIfIdle(); }

void Animator::OnDisable() {
  // With the state kept, playing_ stays true, so the next OnEnable does not start the default
  // state and Update carries on from time_.
  if (keepStateOnDisable) return;
  playing_ = false;
  ended_ = false;
  state_.clear();
  time_ = 0;
}

void Animator::PlayDefaultIfIdle() {
  if (!playing_ && controller && !controller->defaultState.empty()) Play(controller->defaultState);
}

void Animator::WarnOnce(const std::string& what) {
  // The whole message text is the key, so a bad track is logged once instead of on each frame,
  // while a different problem still gets its own line.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Warning(Format("Animator {0}: {1}", gameObject()->Path(), what));
}

bool Animator::Play(const std::string& state) { return Play(state, 0); }

bool Animator::Play(const std::string& state, float normalizedTime) {
  if (!isActiveAndEnabled()) return false;
  const AnimationClip* clip = controller ? controller->Find(state) : nullptr;
  if (!clip) {
    Log::Warning(Format("Animator {0}: no state named \"{1}\"", gameObject()->Path(), state));
    return false;
  }
  state_ = state;
  // Remembers the position so that CurrentClip can usually skip its search. AddState keeps names
  // unique, so at most one entry matches.
  for (size_t i = 0; i < controller->states().size(); ++i)
    if (controller->states()[i].first == state) stateIndex_ = i;
  playing_ = true;
  ended_ = false;
  duration_ = clip->duration();
  time_ = std::max(0.0f, normalizedTime) * duration_;
  // If Update runs later in this same frame it returns early on this number, so the starting pose
  // is not advanced at once.
  playFrame_ = Time::frameCount();
  // Starting at or past the end poses the last moment: a 2 second clip at normalizedTime 1.5 gives
  // 3, which is cut back to 2.
  if (!clip->loop && time_ >= duration_) {
    time_ = duration_;
    ended_ = true;
  }
  Apply(*clip, time_);
  return true;
}

void Animator::Stop() {
  playing_ = false;
  ended_ = false;
  state_.clear();
  time_ = 0;
}

bool Animator::IsPlaying(const std::string& state) const { return playing_ && !ended_ && state_ == state; }

float Animator::normalizedTime() const {
  if (!playing_) return 0;
  // A state of zero length reports 1 as soon as it plays, which also avoids dividing by zero.
  return duration_ > 0 ? time_ / duration_ : 1.0f;
}

const AnimationClip* Animator::CurrentClip() {
  if (!controller) return nullptr;
  const auto& states = controller->states();
  // The remembered index is trusted only if the name still matches, because the controller may
  // have been swapped for one with another order.
  if (stateIndex_ < states.size() && states[stateIndex_].first == state_) return &states[stateIndex_].second;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].first == state_) {
      stateIndex_ = i;
      return &states[i].second;
    }
  return nullptr;
}

void Animator::Update() {
  if (!playing_ || ended_ || playFrame_ == Time::frameCount()) return;
  const AnimationClip* clip = CurrentClip();
  // AnimatorController has no way to remove a state, so this happens when the controller pointer
  // was cleared or set to one without the state.
  if (!clip) {
    WarnOnce(Format("the state \"{0}\" was removed from the controller while playing", state_));
    Stop();
    return;
  }
  // Read again on each update because AddState can replace the clip while it plays.
  duration_ = clip->duration();
  float dt = (updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  // A negative speed plays backwards and then rests at 0 without ending the state.
  time_ = std::max(0.0f, time_ + dt);
  if (!clip->loop && time_ >= duration_) {
    time_ = duration_;
    ended_ = true;
    Apply(*clip, time_);
    // The copy keeps the name intact if a listener calls Play or Stop, which change state_. The
    // last pose is applied first, so listeners can build on it.
    std::string finished = state_;
    onStateEnd.Invoke(finished);
    return;
  }
  Apply(*clip, time_);
}

void Animator::Apply(const AnimationClip& clip, float time) {
  float t = time;
  // Only the sampling time wraps; time_ keeps growing. With a duration of 2 and a time of 5, the
  // curves are read at 1 while normalizedTime gives 2.5.
  if (clip.loop && duration_ > 0) t = std::fmod(time, duration_);
  for (const AnimationTrack& track : clip.tracks) {
    // The target is looked up for each pose, so no pointer to a child is held between frames. A
    // missing one skips its own track and the rest still apply.
    GameObject* target = track.path.empty() ? gameObject() : gameObject()->FindChild(track.path);
    if (!target) {
      WarnOnce(Format("no object \"{0}\" below it for state \"{1}\"", track.path, state_));
      continue;
    }
    ApplyTrack(track, target, track.curve.Evaluate(t));
  }
}

void Animator::ApplyTrack(const AnimationTrack& track, GameObject* target, float v) {
  Transform& tr = target->transform;
  auto missing = [&](const char* component) {
    WarnOnce(Format("\"{0}\" has no {1} for the {2} track", track.path, component, AnimatedPropertyName(track.property)));
  };
  switch (track.property) {
    case AnimatedProperty::LocalPositionX: tr.localPosition.x = v; return;
    case AnimatedProperty::LocalPositionY: tr.localPosition.y = v; return;
    case AnimatedProperty::LocalPositionZ: tr.localPosition.z = v; return;
    case AnimatedProperty::LocalScaleX: tr.localScale.x = v; return;
    case AnimatedProperty::LocalScaleY: tr.localScale.y = v; return;
    case AnimatedProperty::LocalScaleZ: tr.localScale.z = v; return;
    case AnimatedProperty::RotationZ: tr.localRotationZ = v; return;
    case AnimatedProperty::Active:
      // SetActive is called only on a change; a value of exactly 0.5 means off.
      if (target->activeSelf() != (v > 0.5f)) target->SetActive(v > 0.5f);
      return;
    default:
      break;
  }
  // The properties left over live on components that the target may lack, in which case the track
  // is reported once and skipped.
  switch (track.property) {
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY: {
      RectTransform* rt = target->GetComponent<RectTransform>();
      if (!rt) return missing("RectTransform");
      if (track.property == AnimatedProperty::AnchoredPositionX || track.property == AnimatedProperty::AnchoredPositionY) {
        // The current pair is read, one half replaced and the pair written back, so separate X and
        // Y tracks do not undo each other.
        Vector2 p = rt->anchoredPosition();
        (track.property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = v;
        if (p != rt->anchoredPosition()) rt->SetAnchoredPosition(p);
      } else {
        Vector2 s = rt->sizeDelta();
        (track.property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
        if (s != rt->sizeDelta()) rt->SetSizeDelta(s);
      }
      return;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA: {
      Graphic* g = target->GetComponent<Graphic>();
      if (!g) return missing("Graphic");
      // The index relies on ColorR, ColorG, ColorB and ColorA being consecutive in the enum:
      // ColorB minus ColorR is 2, the blue entry.
      float* channel[] = {&g->color.r, &g->color.g, &g->color.b, &g->color.a};
      *channel[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::ColorR)] = v;
      return;
    }
    case AnimatedProperty::CanvasGroupAlpha: {
      CanvasGroup* cg = target->GetComponent<CanvasGroup>();
      if (!cg) return missing("CanvasGroup");
      cg->alpha = v;
      return;
    }
    case AnimatedProperty::FillAmount: {
      Image* img = target->GetComponent<Image>();
      if (!img) return missing("Image");
      img->fillAmount = v;
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
