#include "platform/engine/audio/MusicClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using engine::MusicClock;

namespace {

constexpr double kRate = 48000;
constexpr int kBuffer = 512;
constexpr double kFrameSeconds = 1.0 / 60;

// A sound card as the clock sees it: every `kBuffer` frames it calls back for the next buffer, a
// little early or late by `jitterSeconds`, while the buffer handed over before plays; it plays at
// `speed` times its nominal rate against the monotonic clock. A stall holds back the callbacks
// due from `stallAt` by `stallSeconds`: the sound stops once the last buffer has played.
struct SimDevice {
  double speed = 1.0;
  double jitterSeconds = 0;
  double stallAt = -1;
  double stallSeconds = 0;

  double Period() const { return kBuffer / (kRate * speed); }
  // When the callback for buffer k is due (before jitter).
  double Due(int k) const {
    const double t = k * Period();
    return stallAt >= 0 && t >= stallAt ? t + stallSeconds : t;
  }
  // The frame heard at `t`: buffer k plays from one period after its callback, unless the next
  // buffer is late, when the sound holds at the end of buffer k.
  double Ideal(double t) const {
    int k = static_cast<int>(std::floor(t / Period())) + 1;
    while (k > 0 && Due(k) + Period() > t) --k;
    const double start = Due(k) + Period();
    if (t < start) return 0;
    return k * kBuffer + std::min(kBuffer * 1.0, (t - start) * kRate * speed);
  }

  struct Report {
    double stamp;  // when the callback ran
    double frame;  // consumed after it
  };
  std::vector<Report> Reports(double seconds) const {
    std::vector<Report> out;
    std::uint32_t seed = 12345;
    for (int k = 0; Due(k) <= seconds; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const double jitter = jitterSeconds * (2.0 * (seed >> 8) / double(1u << 24) - 1.0);
      out.push_back({std::max(0.0, Due(k) + jitter), (k + 1.0) * kBuffer});
    }
    return out;
  }
};

struct ClockRun {
  double worstMs = 0;
  double worstBackMs = 0;  // the largest step back between readings
  std::string at;
};

// Reads the clock once per 60 fps frame, feeding it the newest report as the main thread would,
// and compares with what is heard; the first `settleSeconds` are the clock finding the line.
ClockRun Play(const SimDevice& device, double seconds, double settleSeconds) {
  MusicClock clock;
  // A report's frame is heard one buffer after the report's time: the buffer playing meanwhile.
  clock.SetLatencySeconds(kBuffer / kRate);
  clock.Reset(0, kRate);
  const auto reports = device.Reports(seconds + 1);
  size_t next = 0;
  int seen = -1;
  ClockRun run;
  double last = -1e18;
  for (double t = 0; t < seconds; t += kFrameSeconds) {
    while (next < reports.size() && reports[next].stamp <= t) ++next;
    if (next > 0 && static_cast<int>(next) - 1 != seen) {
      seen = static_cast<int>(next) - 1;
      clock.Observe(reports[seen].frame, reports[seen].stamp + kBuffer / kRate, kRate, 0.0005 * kRate);
    }
    const double p = clock.Position(t);
    if ((last - p) / kRate * 1000 > run.worstBackMs) {
      run.worstBackMs = (last - p) / kRate * 1000;
      run.at = "back at t=" + std::to_string(t);
    }
    last = p;
    if (t < settleSeconds || seen < 0) continue;
    const double errorMs = std::fabs(p - device.Ideal(t)) / kRate * 1000;
    if (errorMs > run.worstMs) {
      run.worstMs = errorMs;
      run.at = "t=" + std::to_string(t);
    }
  }
  return run;
}

TEST(MusicClock, FollowsTheHeardPositionWithinAMillisecond) {
  struct Case {
    const char* name;
    SimDevice device;
  };
  const Case cases[] = {
      {"steady", {}},
      {"jittered 1.5 ms", {1.0, 0.0015}},
      {"2% fast", {1.02, 0.0005}},
      {"2% slow", {0.98, 0.0005}},
      {"stalled 0.5 s", {1.0, 0.0005, 3.0, 0.5}},
  };
  for (const Case& c : cases) {
    const ClockRun run = Play(c.device, 8.0, 1.0);
    EXPECT_LT(run.worstMs, 1.0) << c.name << " at " << run.at;
    EXPECT_LE(run.worstBackMs, 0.0) << c.name << ": the position went back, " << run.at;
  }
}

// Between reports the position moves on smoothly instead of in buffer steps.
TEST(MusicClock, InterpolatesBetweenCallbacks) {
  MusicClock clock;
  clock.Reset(0, kRate);
  clock.Observe(512, 0.0, kRate, kRate);
  clock.Observe(1024, 512 / kRate, kRate, kRate);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(clock.Position((512 + 64 * i) / kRate), 1024 + 64 * i, 1e-6) << i;
}

// A stalled device: the reading holds near the last report instead of running on, and the first
// report after the stall puts it on the device again at once.
TEST(MusicClock, HoldsInAStallAndJumpsBackOnTheDevice) {
  MusicClock clock;
  clock.Reset(0, kRate);
  double t = 0, frame = 0;
  for (int k = 0; k < 50; ++k, t += kBuffer / kRate, frame += kBuffer) clock.Observe(frame, t, kRate, 96);
  const double before = clock.Position(t);
  EXPECT_LE(clock.Position(t + 0.5), frame - kBuffer + 96 + 1e-9);
  EXPECT_GE(clock.Position(t + 0.5), before);
  clock.Observe(frame + 3 * kBuffer, t + 0.5, kRate, 96);
  EXPECT_NEAR(clock.Position(t + 0.5), frame + 3 * kBuffer, 1e-6);
}

// Latency and the player's offset are taken off what is read; a reset reads exactly.
TEST(MusicClock, SubtractsLatencyAndPlayerOffset) {
  MusicClock clock;
  clock.SetLatencySeconds(0.02);
  clock.SetPlayerOffsetMs(-5);
  clock.Reset(4800, kRate);
  clock.Observe(4800, 0.0, kRate, kRate);
  EXPECT_NEAR(clock.Position(0.0), 4800 - 0.015 * kRate, 1e-6);
  EXPECT_NEAR(clock.Position(0.01), 4800 - 0.015 * kRate + 480, 1e-6);
  clock.Reset(100, kRate);
  EXPECT_NEAR(clock.Position(5.0), 100 - 0.015 * kRate, 1e-6);
}

}  // namespace
