/*
 * Builds animation clips track by track and works out how long they last. Add appends a track and
 * returns the clip itself, so a clip can be written as one chain of calls. The duration then tells
 * a player where the clip ends or wraps.
 */
#include "platform/engine/ui/AnimationClip.h"

#include <algorithm>

namespace engine {

const char* AnimatedPropertyName(AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::LocalPositionX: return "LocalPositionX";
    case AnimatedProperty::LocalPositionY: return "LocalPositionY";
    case AnimatedProperty::LocalPositionZ: return "LocalPositionZ";
    case AnimatedProperty::LocalScaleX: return "LocalScaleX";
    case AnimatedProperty::LocalScaleY: return "LocalScaleY";
    case AnimatedProperty::LocalScaleZ: return "LocalScaleZ";
    case AnimatedProperty::RotationZ: return "RotationZ";
    case AnimatedProperty::AnchoredPositionX: return "AnchoredPositionX";
    case AnimatedProperty::AnchoredPositionY: return "AnchoredPositionY";
    case AnimatedProperty::SizeDeltaX: return "SizeDeltaX";
    case AnimatedProperty::SizeDeltaY: return "SizeDeltaY";
    case AnimatedProperty::ColorR: return "ColorR";
    case AnimatedProperty::ColorG: return "ColorG";
    case AnimatedProperty::ColorB: return "ColorB";
    case AnimatedProperty::ColorA: return "ColorA";
    case AnimatedProperty::CanvasGroupAlpha: return "CanvasGroupAlpha";
    case AnimatedProperty::FillAmount: return "FillAmount";
    case AnimatedProperty::Active: return "Active";
  }
  // A value cast from outside the enum ends up here, so a log message still gets a printable
  // string.
  return "?";
}

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, AnimationCurve curve) {
  tracks.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

float AnimationClip::duration() const {
  // An explicit length wins even when it is shorter than the curves: with a last key at 2, length
  // 1.5 gives 1.5 and length 0 gives 2.
  if (length > 0) return length;
  float end = 0;
  for (auto& t : tracks) end = std::max(end, t.curve.endTime());
  return end;
}

}  // namespace engine
