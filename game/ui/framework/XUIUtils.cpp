/*
 * Spreads page points evenly over 0..1 and finds the point, or its index, nearest to a scroll
 * position.
 */
#include "game/ui/framework/XUIUtils.h"

#include <cmath>

namespace trilane {

std::vector<float> XUIUtils::SplitNumToRange(int count) {
  std::vector<float> values;
  if (count < 1) return values;
  if (count == 1) return {0.0f};
  values.reserve(static_cast<size_t>(count));
  // A count of 5 gives 0, 0.25, 0.5, 0.75 and 1; the count of 1 returned above, as it would divide
  // by zero here.
  for (int i = 0; i < count; ++i) values.push_back(static_cast<float>(i) / static_cast<float>(count - 1));
  return values;
}

float XUIUtils::LimitDistence(float num, const std::vector<float>& points) {
  if (points.empty()) return 0;
  float best = points.front();
  float bestDistance = 1;
  for (float p : points) {
    float d = std::fabs(num - p);
    // Strictly less, so ties keep the earlier point: 0.25 between 0 and 0.5 gives 0.
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

int XUIUtils::NearestIndex(float num, const std::vector<float>& points) {
  int best = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (std::fabs(num - points[i]) < std::fabs(num - points[static_cast<size_t>(best)])) best = static_cast<int>(i);
  return best;
}

}  // namespace trilane
