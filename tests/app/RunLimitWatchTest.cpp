/*
 * Feeds RunLimitWatch made-up frames, times and results counts, so hours of a run pass at once.
 * Each Update returns a verdict: Running until the limit is met or, where the cap applies, a wait
 * outlasts it. Once Met or TimedOut, the verdict holds for later updates.
 */
#include "app/RunLimitWatch.h"

#include <gtest/gtest.h>

namespace trilane {
namespace {

using Verdict = RunLimitWatch::Verdict;
constexpr double kCap = RunLimitWatch::kMaxWaitForScreen;

// The fields are kind, count, seconds and path; a results limit uses the count.
RunLimit Results(int n) { return {RunLimit::Kind::Results, n, 0, {}}; }

// Forty songs of 25 minutes each: every wait is under the cap, the run far over it.
TEST(RunLimitWatch, TheCapIsPerWaitSoManyResultsScreensCanBeWaitedFor) {
  RunLimitWatch watch(Results(40), true);
  const double song = 1500;
  int frame = 0;
  for (int results = 0; results < 40; ++results) {
    double start = results * song;
    // Each wait has lasted 1499 s here and 1500 s at the next update, while the whole run reaches
    // 60000 s.
    EXPECT_EQ(watch.Update(++frame, start + song - 1, results, false), Verdict::Running) << "song " << results;
    const Verdict expected = results + 1 == 40 ? Verdict::Met : Verdict::Running;
    EXPECT_EQ(watch.Update(++frame, start + song, results + 1, false), expected);
  }
  EXPECT_EQ(watch.Update(++frame, 40 * song + 1, 40, false), Verdict::Met);  // the verdict stays
}

TEST(RunLimitWatch, AWaitThatLastsTooLongTimesOutOnlyWhenCapped) {
  // The second wait starts at the first results screen, and only its own length counts.
  RunLimitWatch watch(Results(3), true);
  EXPECT_EQ(watch.Update(1, 1000, 1, false), Verdict::Running);
  // A wait of exactly the cap still runs; one second more ends it.
  EXPECT_EQ(watch.Update(2, 1000 + kCap, 1, false), Verdict::Running);
  EXPECT_EQ(watch.Update(3, 1000 + kCap + 1, 1, false), Verdict::TimedOut);
  // The third results screen comes too late to turn the timeout into Met.
  EXPECT_EQ(watch.Update(4, 1000 + kCap + 2, 3, false), Verdict::TimedOut);
  EXPECT_NE(watch.TimeoutMessage().find("No results screen"), std::string::npos) << watch.TimeoutMessage();

  RunLimitWatch windowed(Results(1), false);
  // With false as the second argument the cap is off, even at ten times its length.
  EXPECT_EQ(windowed.Update(1, 10 * kCap, 0, false), Verdict::Running);

  RunLimit visible;
  visible.kind = RunLimit::Kind::Visible;
  visible.path = "DeathUIPanel/continueButton";
  RunLimitWatch forObject(visible, true);
  EXPECT_EQ(forObject.Update(1, kCap, 0, false), Verdict::Running);
  EXPECT_EQ(forObject.Update(2, kCap + 1, 5, false), Verdict::TimedOut);  // results screens do not restart it
  EXPECT_NE(forObject.TimeoutMessage().find("DeathUIPanel/continueButton"), std::string::npos);
}

TEST(RunLimitWatch, FramesAndSecondsRunTheirLengthWithoutTheCap) {
  // The frame number alone decides: 199999 runs on and 200000 meets the limit.
  RunLimitWatch frames({RunLimit::Kind::Frames, 200000, 0, {}}, true);
  EXPECT_EQ(frames.Update(199999, 199999 / 60.0, 0, false), Verdict::Running);
  EXPECT_EQ(frames.Update(200000, 200000 / 60.0, 0, false), Verdict::Met);

  // Three times the cap, so a capped wait would have timed out long before.
  RunLimitWatch seconds({RunLimit::Kind::Seconds, 0, 3 * kCap, {}}, true);
  EXPECT_EQ(seconds.Update(1, 3 * kCap - 0.5, 0, false), Verdict::Running);
  EXPECT_EQ(seconds.Update(2, 3 * kCap, 0, false), Verdict::Met);

  RunLimitWatch none(RunLimit{}, true);
  // A default limit is met by nothing here, neither the nine results nor the true flag.
  EXPECT_EQ(none.Update(1, 100 * kCap, 9, true), Verdict::Running);
}

}  // namespace
}  // namespace trilane
