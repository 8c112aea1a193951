#pragma once
// AnimationClip: what one animator state does — a set of tracks, each a curve over seconds for
// one property of the animator's object or of an object below it. `path` names the object from
// the animator's one by child names ("", the object itself; "Glow", a child; "Glow/Ring", its
// child). Colour tracks act on the target's graphic (image or text), alpha tracks on its canvas
// group, fill tracks on its image, anchored-position and size tracks on its rectangle; Active
// switches the target on while the curve is above 0.5.
#include <string>
#include <vector>

#include "platform/engine/ui/AnimationCurve.h"

namespace engine {

enum class AnimatedProperty {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  RotationZ,
  AnchoredPositionX, AnchoredPositionY,
  SizeDeltaX, SizeDeltaY,
  ColorR, ColorG, ColorB, ColorA,
  CanvasGroupAlpha,
  FillAmount,
  Active
};

const char* AnimatedPropertyName(AnimatedProperty property);

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  bool loop = false;
  float length = 0;  // seconds; 0 means up to the last key of any track
  std::vector<AnimationTrack> tracks;

  AnimationClip& Add(std::string path, AnimatedProperty property, AnimationCurve curve);
  float duration() const;
};

}  // namespace engine
