#pragma once
// Ease curves: maps of a tween's progress t (0 at its start, 1 at its end) onto the share of the
// change that is applied. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween
// lands on its end value; in between, InBack, OutBack and OutElastic go beyond 0..1 (overshoot)
// and OutBounce touches 1 several times.
#include <functional>
#include <string_view>

namespace tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
  OutElastic,
};

// A curve given by the caller (a scene-set curve): progress 0..1 in, share out. It should map 0 to
// 0 and 1 to 1; the tween sets its exact end value at completion whatever the curve returns.
using EaseFunction = std::function<float(float)>;

// The share of the change at progress t; t is clamped to 0..1.
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace tween
