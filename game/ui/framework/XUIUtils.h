#pragma once
// Small sums of the scrolling widgets, in normalized scroll positions (0..1).
#include <vector>

namespace trilane {

class XUIUtils {
 public:
  // `count` evenly spaced values from 0 to 1 (value i = i / (count - 1)). One value is [0]; none
  // for a count below 1.
  static std::vector<float> SplitNumToRange(int count);
  // The entry of `points` nearest to `num` among those closer than 1; the first of equal
  // candidates wins. When none is that close, the first entry; 0 for no points.
  static float LimitDistence(float num, const std::vector<float>& points);
  // The index of the entry nearest to `num` (the first of equals); 0 for no points.
  static int NearestIndex(float num, const std::vector<float>& points);
};

}  // namespace trilane
