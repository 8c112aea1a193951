#pragma once
// The local date and time as the game sees it. Game code never asks the operating system: it
// asks this clock, which either follows the device (the desktop default) or starts at a fixed
// moment given on the command line (--now) and then moves on with the frame loop's unscaled time,
// so runs that depend on the day are repeatable.
#include <optional>

#include "platform/engine/core/DateTime.h"

namespace engine {

class Clock {
 public:
  // Follows the device's local time.
  Clock() = default;
  // Starts at `start` and advances only through Advance().
  explicit Clock(DateTime start);

  DateTime Now() const;
  // Called by the frame loop with each frame's unscaled time (seconds). A device clock ignores it.
  void Advance(double unscaledSeconds);
  // Moves a fixed clock to a new moment (tests); turns a device clock into a fixed one.
  void Set(DateTime now);
  bool IsFixed() const { return start_.has_value(); }

 private:
  std::optional<DateTime> start_;
  double elapsed_ = 0;
};

}  // namespace engine
