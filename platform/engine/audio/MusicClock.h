#pragma once
// The playing position of one source as the player hears it, between and across device callbacks.
//
// A sound-card device reports the source's position (clip frames consumed) once per callback, so
// the raw position moves in steps of one buffer, early or late by the callback's scheduling. The
// clock keeps a line (anchor frame, anchor time, frames per second) fitted to those reports: each
// report nudges the line by a fraction of its error and corrects its speed a little, so jitter is
// averaged away, a device that runs a few percent fast or slow against the monotonic clock is
// followed without lag, and small errors close smoothly. An error past the jump limit (a stall, a
// device that lost or skipped audio) puts the line on the report at once.
//
// Reading the line never goes back while the source plays on (Position), and it never runs more
// than `slackFrames` past the last report: when callbacks stop, the position stops with the
// sound. A jump (seek, start, stop, pause: Reset) starts over from an exact frame.
//
// What is read is the frame heard now: the line less the device's output latency and less the
// player's own offset (positive: the player hears later, so the notes come later too), both in
// seconds of real time, turned into frames at the source's nominal speed.
//
// Units: frames of the clip; seconds on the platform's monotonic clock. Main thread only.
#include <cstdint>

namespace engine {

class MusicClock {
 public:
  // Errors beyond this many seconds are jumps, not drift.
  static constexpr double kJumpSeconds = 0.05;

  // The position is exactly `frame` (less latency and offset at `framesPerSecond`) from now on,
  // and the next report starts a new line.
  void Reset(double frame, double framesPerSecond);
  // A device report: the source had consumed `frame` at `atSeconds` (the moment the device's last
  // buffer ends being consumed, as the callback sees it), and advances `framesPerSecond` frames
  // per second at its nominal speed (clip rate × pitch, 0 while frozen). `slackFrames`: how far
  // past this report the heard frame may run before the next one comes (the device's own clock
  // runs on between callbacks; beyond that, the sound has stopped).
  void Observe(double frame, double atSeconds, double framesPerSecond, double slackFrames);
  // The heard position at `nowSeconds`, no smaller than any reading since the last Reset.
  double Position(double nowSeconds);

  void SetLatencySeconds(double seconds) { latencySeconds_ = seconds; }
  double LatencySeconds() const { return latencySeconds_; }
  void SetPlayerOffsetMs(double ms) { offsetMs_ = ms; }
  double PlayerOffsetMs() const { return offsetMs_; }
  // Frames taken off the line for latency and offset at the nominal speed.
  double LatencyFrames() const;
  double OffsetFrames() const;
  double DelayFrames() const;
  // True once a report has started a line (false after Reset until the next Observe).
  bool Locked() const { return locked_; }

 private:
  double Line(double seconds) const;
  double Heard(double seconds) const;

  bool locked_ = false;
  double exact_ = 0;          // the frame of the last Reset, while not locked
  double anchorFrame_ = 0;    // the line: anchorFrame_ + (t - anchorSeconds_) × speed_
  double anchorSeconds_ = 0;
  double speed_ = 0;          // fitted frames per second
  double nominal_ = 0;        // frames per second the source should advance at
  double limit_ = 0;          // last report + slack: no heard frame runs past it
  double lastRead_ = 0;       // heard frame of the last reading, for the no-going-back rule
  bool haveRead_ = false;
  double latencySeconds_ = 0;
  double offsetMs_ = 0;
};

}  // namespace engine
