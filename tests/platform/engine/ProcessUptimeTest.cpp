#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/core/Time.h"

namespace engine {
namespace {

// The process's age: positive, below the machine's own uptime, and moving with the clock (the
// start is read to a clock tick, the present is not).
TEST(ProcessUptime, CountsFromTheProcessStartOnTheSystemClock) {
  const double first = Time::ProcessUptime();
  double system = 0;
  std::ifstream("/proc/uptime") >> system;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, system + 0.02);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const double later = Time::ProcessUptime();
  EXPECT_GE(later - first, 0.049);
  EXPECT_LT(later - first, 5.0);
}

}  // namespace
}  // namespace engine
