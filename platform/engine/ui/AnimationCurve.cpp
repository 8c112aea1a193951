/*
 * Builds keyframe curves and evaluates them at a given time. The constructor, Through and AddKey
 * leave keys_ sorted by time, and Evaluate relies on that order for its binary search. The
 * factories store different tangents, so one cubic formula serves straight, smooth and eased
 * curves alike.
 */
#include "platform/engine/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Through(const std::vector<Vector2>& points, Interpolation interpolation) {
  std::vector<Vector2> p = points;
  std::stable_sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
  std::vector<Keyframe> keys(p.size());
  auto slope = [&](size_t a, size_t b) {
    float dt = p[b].x - p[a].x;
    // Two points at the same time would divide by zero, so their slope counts as flat.
    return dt > 0 ? (p[b].y - p[a].y) / dt : 0.0f;
  };
  for (size_t i = 0; i < p.size(); ++i) {
    keys[i].time = p[i].x;
    keys[i].value = p[i].y;
    if (interpolation == Interpolation::Linear) {
      keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0;
      keys[i].outTangent = i + 1 < p.size() ? slope(i, i + 1) : 0;
    } else if (i > 0 && i + 1 < p.size()) {
      // For points (0,0), (1,2), (4,3) the middle tangent is (3 - 0) / (4 - 0) = 0.75. The end
      // points keep the default 0.
      keys[i].inTangent = keys[i].outTangent = slope(i - 1, i + 1);
    }
  }
  AnimationCurve c;
  c.keys_ = std::move(keys);
  return c;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return Through({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // upper_bound places the new key after keys of equal time; it does not replace them.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // With t strictly between the first and last times, this finds the first key after t, so the key
  // before it exists too.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // This must come before the cubic, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are per second while s runs 0..1, hence the factor dt. With flat tangents from 0 to
  // 1, s = 0.25 gives 0.15625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
