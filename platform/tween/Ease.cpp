/*
 * Turns a tween's progress into the share of its change, one formula for each curve, and gives
 * each curve a printable name. EaseValue settles both ends first, so the formulas see only t
 * strictly between 0 and 1. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;        // the usual overshoot of the Back curves (about 10 %)
// One more than kBack, so the cubic and square terms differ by 1 and the Back curves end on 1.
constexpr float kBackCubic = kBack + 1;

// Four parabolas of equal steepness; n is d squared, so the first reaches 1 at t = 1 / d. The
// others dip to 0.75, 0.9375 and 0.984375: t = 0.5 falls in the second, becomes about -0.045 and
// gives about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are fixed, not computed: cos and pow near 0 and 1 leave rounding crumbs.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      return kBackCubic * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + kBackCubic * u * u * u + kBack * u * u;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      // At t = 1 this would give about 1.0005, so landing on 1 depends on the early return above.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::OutBounce: return "OutBounce";
    case Ease::OutElastic: return "OutElastic";
  }
  return "Unknown";
}

}  // namespace tween
