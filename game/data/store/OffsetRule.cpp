/*
 * Turns a list of measured offsets into a proposed audio offset. Both entry points drop non-finite
 * values and sort the rest, then hand their own average and minimum count to one shared step that
 * judges the spread and corrects the current offset. An empty list skips that step and gives back
 * the current offset, marked inconsistent.
 */
#include "game/data/store/OffsetRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace trilane {
namespace {

std::vector<double> Finite(const std::vector<double>& values) {
  std::vector<double> kept;
  kept.reserve(values.size());
  for (double v : values)
    if (std::isfinite(v)) kept.push_back(v);
  // NaN has to be gone before this sort: it breaks the ordering std::sort relies on. Percentile
  // needs the sorted order.
  std::sort(kept.begin(), kept.end());
  return kept;
}

// Linear interpolation between the closest ranks of a sorted, non-empty list.
double Percentile(const std::vector<double>& sorted, double fraction) {
  // With 8 values the median lies at 0.5 * 7 = 3.5, halfway between sorted[3] and sorted[4]. An
  // empty list would wrap size() - 1, so callers return early.
  const double at = fraction * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(at));
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

OffsetRule::Proposal Measure(const std::vector<double>& sorted, double measured, int minCount, int currentOffsetMs) {
  OffsetRule::Proposal p;
  p.measuredMs = measured;
  p.spreadMs = Percentile(sorted, 0.9) - Percentile(sorted, 0.1);
  const long corrected = std::lround(static_cast<double>(currentOffsetMs) + measured);
  // Clamped while still a long, before narrowing to int: 990 with a measured 35 gives 1025, stored
  // as 1000. The value is filled in even when consistent is false, so callers must check that flag
  // first.
  p.offsetMs = static_cast<int>(std::clamp<long>(corrected, -OffsetRule::kMaxOffsetMs, OffsetRule::kMaxOffsetMs));
  p.consistent = static_cast<int>(sorted.size()) >= minCount && p.spreadMs < OffsetRule::kMaxSpreadMs;
  return p;
}

OffsetRule::Proposal Nothing(int currentOffsetMs) {
  OffsetRule::Proposal p;
  p.offsetMs = currentOffsetMs;
  return p;
}

}  // namespace

OffsetRule::Proposal OffsetRule::FromTaps(const std::vector<double>& offsetsMs, int currentOffsetMs) {
  const std::vector<double> sorted = Finite(offsetsMs);
  if (sorted.empty()) return Nothing(currentOffsetMs);
  return Measure(sorted, Percentile(sorted, 0.5), kMinTaps, currentOffsetMs);
}

OffsetRule::Proposal OffsetRule::FromHits(const std::vector<double>& offsetsMs, int currentOffsetMs) {
  const std::vector<double> sorted = Finite(offsetsMs);
  if (sorted.empty()) return Nothing(currentOffsetMs);
  const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
  Proposal p = Measure(sorted, mean, kMinHits, currentOffsetMs);
  // The mean must also reach 5 ms in either direction: 20 tightly grouped hits averaging 3 ms stay
  // inconsistent.
  p.consistent = p.consistent && std::fabs(mean) >= kMinCorrectionMs;
  return p;
}

}  // namespace trilane
