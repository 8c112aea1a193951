#pragma once
// The audio offset the game proposes from measured offsets (each the music clock at a tap minus
// the beat or note it meant, in ms; positive is late): the calibration screen's taps along a click
// (their median) and a finished song's hits (their mean). A proposal is offered only when the
// offsets agree: too few, or spread too wide (the 10th to 90th percentile 30 ms or more), and the
// player was not keeping time, so nothing is proposed.
//
// The stored offset is taken off the music clock, so a player who taps late by d ms is corrected
// by adding d to the offset in use; the result stays within the offset's range.
#include <vector>

namespace trilane {

class OffsetRule {
 public:
  static constexpr double kMaxSpreadMs = 30.0;
  static constexpr int kMinTaps = 8;    // calibration
  static constexpr int kMinHits = 16;   // a song
  // Below this a song's mean is within the player's own jitter: nothing worth correcting.
  static constexpr double kMinCorrectionMs = 5.0;
  static constexpr int kMaxOffsetMs = 1000;

  struct Proposal {
    bool consistent = false;  // true: offsetMs may be applied
    double measuredMs = 0;    // the median (taps) or mean (hits) of the offsets
    double spreadMs = 0;      // 10th to 90th percentile
    int offsetMs = 0;         // the offset to store: the current one corrected by measuredMs
  };

  // Taps along a steady click. Offsets that are not numbers are left out.
  static Proposal FromTaps(const std::vector<double>& offsetsMs, int currentOffsetMs);
  // A song's hits; consistent only when the correction is also worth making.
  static Proposal FromHits(const std::vector<double>& offsetsMs, int currentOffsetMs);
  // A stored offset within range, else 0.
  static bool InRange(int offsetMs) { return offsetMs >= -kMaxOffsetMs && offsetMs <= kMaxOffsetMs; }
};

}  // namespace trilane
