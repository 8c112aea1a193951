#pragma once
// AnimationCurve: a value over time given by keyframes. Between two keys the curve is a cubic
// Hermite segment shaped by the left key's outTangent and the right key's inTangent (value per
// second); a tangent that is infinite holds the left key's value until the next key (steps).
// Before the first key and after the last the curve holds the end values. A curve without keys
// is 0 everywhere. Used by the animator's clips and by any code that shapes a 0..1 progress.
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Smooth };

  AnimationCurve() = default;
  // Keys in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Through (time, value) points: straight segments (Linear), or a smooth curve whose tangents
  // are the slopes between the neighbouring points and flat at both ends (Smooth).
  static AnimationCurve Through(const std::vector<Vector2>& points, Interpolation interpolation);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Starts and ends flat.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
