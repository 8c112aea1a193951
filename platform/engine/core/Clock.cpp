/*
 * Gives the local time from the system clock or, once a start moment is set, from that moment plus
 * the seconds summed by Advance.
 */
#include "platform/engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

Clock::Clock(DateTime start) : start_(start) {}

DateTime Clock::Now() const {
  if (start_) {
    double whole = std::floor(elapsed_);
    // The milliseconds can pass 1000 and carry: a start at .700 with 1.5 s elapsed gives 1200, so
    // one more second is added and 200 ms remain.
    int ms = start_->millisecond + static_cast<int>((elapsed_ - whole) * 1000.0);
    int64_t seconds = start_->ToCivilSeconds() + static_cast<int64_t>(whole) + ms / 1000;
    return DateTime::FromCivilSeconds(seconds, ms % 1000);
  }
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

void Clock::Advance(double unscaledSeconds) {
  if (start_ && unscaledSeconds > 0) elapsed_ += unscaledSeconds;
}

void Clock::Set(DateTime now) {
  start_ = now;
  elapsed_ = 0;
}

}  // namespace engine
