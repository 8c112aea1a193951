/*
 * Tests the run's counters against one stop rule and keeps the first final verdict. Update checks
 * the rule first, then restarts the wait if a new results screen came, and checks the cap last, so
 * a rule met in the same call wins over a timeout.
 */
#include "app/RunLimitWatch.h"

#include "platform/engine/Format.h"

namespace trilane {

RunLimitWatch::RunLimitWatch(RunLimit limit, bool capWaits) : limit_(std::move(limit)), capWaits_(capWaits) {}

RunLimitWatch::Verdict RunLimitWatch::Update(int frame, double runTime, int results, bool visible) {
  if (verdict_ != Verdict::Running) return verdict_;
  bool met = false;
  switch (limit_.kind) {
    case RunLimit::Kind::None: break;
    case RunLimit::Kind::Frames: met = frame >= limit_.count; break;
    // The slack absorbs rounding in summed frame times: 9.9999999999 s still meets a limit of 10
    // s.
    case RunLimit::Kind::Seconds: met = runTime + 1e-9 >= limit_.seconds; break;
    case RunLimit::Kind::Results: met = results >= limit_.count; break;
    case RunLimit::Kind::Visible: met = visible; break;
  }
  if (met) return verdict_ = Verdict::Met;
  // A results screen ends one wait and starts the next.
  if (limit_.kind == RunLimit::Kind::Results && results > results_) {
    // With three results wanted, a first screen at 1000 s moves the start there, so the next wait
    // runs out only after 2800 s.
    results_ = results;
    waitStart_ = runTime;
  }
  const bool waitsForScreen = limit_.kind == RunLimit::Kind::Results || limit_.kind == RunLimit::Kind::Visible;
  // Frames and Seconds rules cannot time out, and a wait of exactly the cap still goes on.
  if (capWaits_ && waitsForScreen && runTime - waitStart_ > kMaxWaitForScreen) verdict_ = Verdict::TimedOut;
  return verdict_;
}

std::string RunLimitWatch::TimeoutMessage() const {
  if (limit_.kind == RunLimit::Kind::Visible)
    return engine::Format("{0} was not visible after {1} s; stopping", limit_.path, kMaxWaitForScreen);
  if (results_ == 0) return engine::Format("No results screen after {0} s of play; stopping", kMaxWaitForScreen);
  return engine::Format("No results screen in the {0} s of play after results screen {1} of {2}; stopping",
                        kMaxWaitForScreen, results_, limit_.count);
}

}  // namespace trilane
