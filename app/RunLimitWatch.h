#pragma once
// Decides, after each frame, whether the run's stop rule (--until) is met. A run with no one at
// the keyboard (headless) also gives up a wait for a screen that never comes: each wait, for the
// next results screen or for an object to show, may last kMaxWaitForScreen seconds of run time.
// The limit is per wait, not per run, so a rule that needs many songs (results:40) still ends.
#include <string>

#include "app/AppOptions.h"

namespace trilane {

class RunLimitWatch {
 public:
  enum class Verdict { Running, Met, TimedOut };
  static constexpr double kMaxWaitForScreen = 1800;  // seconds of run time

  // capWaits: give up a wait that lasts longer than kMaxWaitForScreen.
  RunLimitWatch(RunLimit limit, bool capWaits);

  // frame: frames run so far; runTime: seconds of run time so far; results: results screens opened
  // so far; visible: whether a player could see and press the object of a visible rule now.
  // After Met or TimedOut the run ends; later calls repeat the verdict.
  Verdict Update(int frame, double runTime, int results, bool visible);

  // Names the screen that did not come, for the log; meaningful after TimedOut.
  std::string TimeoutMessage() const;

 private:
  RunLimit limit_;
  bool capWaits_ = false;
  int results_ = 0;        // results screens seen when the current wait began
  double waitStart_ = 0;   // run time the current wait began
  Verdict verdict_ = Verdict::Running;
};

}  // namespace trilane
