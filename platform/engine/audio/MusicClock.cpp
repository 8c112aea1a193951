#include "platform/engine/audio/MusicClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How much of a report's error moves the line at once, and how much of it (per second of the
// report's spacing) changes its speed: an alpha-beta tracker, critically damped for these values,
// that settles in about twenty reports and follows a constant speed error with no lag.
constexpr double kAlpha = 0.1;
constexpr double kBeta = kAlpha * kAlpha / (2.0 - kAlpha);
// A fitted speed further than this from the nominal one is not believed (a clock jump).
constexpr double kMaxSpeedError = 0.25;
}  // namespace

void MusicClock::Reset(double frame, double framesPerSecond) {
  locked_ = false;
  exact_ = frame;
  nominal_ = framesPerSecond;
  haveRead_ = false;
}

double MusicClock::LatencyFrames() const { return latencySeconds_ * nominal_; }
double MusicClock::OffsetFrames() const { return offsetMs_ / 1000.0 * nominal_; }
double MusicClock::DelayFrames() const { return LatencyFrames() + OffsetFrames(); }

void MusicClock::Observe(double frame, double atSeconds, double framesPerSecond, double slackFrames) {
  const bool speedChanged = locked_ && framesPerSecond != nominal_;
  nominal_ = framesPerSecond;
  limit_ = frame + std::max(0.0, slackFrames);
  if (!locked_ || framesPerSecond <= 0) {
    locked_ = framesPerSecond > 0;
    anchorFrame_ = frame;
    anchorSeconds_ = atSeconds;
    speed_ = framesPerSecond;
    return;
  }
  if (speedChanged) {
    // A new pitch: keep the line where it is now and give it the new speed.
    anchorFrame_ = Line(atSeconds);
    anchorSeconds_ = atSeconds;
    speed_ = framesPerSecond;
  }
  const double dt = atSeconds - anchorSeconds_;
  const double predicted = Line(atSeconds);
  const double error = frame - predicted;
  if (dt <= 0 || std::fabs(error) > kJumpSeconds * framesPerSecond) {
    anchorFrame_ = frame;
    anchorSeconds_ = atSeconds;
    speed_ = framesPerSecond;
    return;
  }
  anchorFrame_ = predicted + kAlpha * error;
  anchorSeconds_ = atSeconds;
  speed_ += kBeta * error / dt;
  speed_ = std::clamp(speed_, framesPerSecond * (1 - kMaxSpeedError), framesPerSecond * (1 + kMaxSpeedError));
}

double MusicClock::Line(double seconds) const { return anchorFrame_ + (seconds - anchorSeconds_) * speed_; }

double MusicClock::Heard(double seconds) const {
  // What the device holds beyond its last report still plays in a stall: the cap is on the heard
  // frame, not on the line.
  return std::min(Line(seconds) - LatencyFrames(), limit_);
}

double MusicClock::Position(double nowSeconds) {
  if (!locked_) return exact_ - DelayFrames();
  double p = Heard(nowSeconds);
  if (haveRead_) p = std::max(p, lastRead_);
  lastRead_ = p;
  haveRead_ = true;
  return p - OffsetFrames();
}

}  // namespace engine
