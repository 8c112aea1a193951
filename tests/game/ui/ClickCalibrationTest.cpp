// The calibration round: which taps count against which click, when the round is over, the
// proposal its taps make, and the click clip the taps are measured against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/ui/calibration/ClickCalibration.h"
#include "platform/engine/audio/AudioClip.h"

namespace trilane::test {
namespace {

// Frames in one millisecond of the clip; taps are given in frames and offsets in milliseconds, so
// the two are joined by this factor.
constexpr double kFramesPerMs = ClickCalibration::kRate / 1000.0;
constexpr double kBeatMs = ClickCalibration::kBeatSeconds * 1000.0;

// Frame of a tap `ms` away from a click, negative for an early one. The result keeps its fraction,
// so 42.5 ms comes back as 42.5 and not as a rounded frame.
double At(int click, double ms) { return ClickCalibration::ClickFrame(click) + ms * kFramesPerMs; }

TEST(ClickCalibration, ATapCountsAgainstItsNearestClickWithinHalfABeat) {
  struct Case {
    const char* name;
    double frame;
    bool counts;
    double offsetMs;
  };
  const int last = ClickCalibration::kClicks - 1;
  // A tap belongs to a click only while it is strictly less than half a beat away. At exactly half
  // a beat two clicks are equally near and neither gets it; after the last click the same distance
  // is already outside the round. A refused tap leaves no offset behind.
  const std::vector<Case> cases{
      {"on the first click", At(0, 0), true, 0},
      {"late on a click", At(3, 42.5), true, 42.5},
      {"early for the next click", At(4, -31), true, -31},
      {"just under half a beat late", At(2, kBeatMs / 2 - 1), true, kBeatMs / 2 - 1},
      {"exactly between two clicks", At(2, kBeatMs / 2), false, 0},
      {"early for the first click", At(0, -100), true, -100},
      {"in the lead, far before the first click", At(0, -kBeatMs / 2 - 1), false, 0},
      {"late on the last click", At(last, 20), true, 20},
      {"past the round", At(last, kBeatMs / 2), false, 0},
      {"not a number", std::nan(""), false, 0},
  };
  // A fresh round for each case keeps the list of offsets at none or one, so the first entry is
  // the tap under test.
  for (const Case& c : cases) {
    ClickCalibration round;
    round.Start();
    EXPECT_EQ(round.Tap(c.frame), c.counts) << c.name;
    ASSERT_EQ(round.offsetsMs().size(), c.counts ? 1u : 0u) << c.name;
    if (c.counts) {
      EXPECT_NEAR(round.offsetsMs()[0], c.offsetMs, 1e-9) << c.name;
    }
  }
}

TEST(ClickCalibration, TheRoundEndsAtTheWantedTapsOrHalfABeatAfterTheLastClick) {
  ClickCalibration round;
  round.Start();
  // A frame well before the end of the clicks: when Done turns true for this same frame further
  // down, only the number of taps can have caused it.
  const double midway = At(5, 0);
  // One tap short of the wanted number, each on its own click and 10 ms late.
  for (int k = 0; k < ClickCalibration::kTapsWanted - 1; ++k) ASSERT_TRUE(round.Tap(At(k, 10)));
  EXPECT_FALSE(round.Done(midway));
  ASSERT_TRUE(round.Tap(At(ClickCalibration::kTapsWanted - 1, 10)));
  EXPECT_TRUE(round.Done(midway));
  EXPECT_FALSE(round.Tap(At(ClickCalibration::kTapsWanted, 10))) << "a tap after the round is over is left out";

  round.Start();
  EXPECT_TRUE(round.offsetsMs().empty()) << "a new round starts with no taps";
  const int last = ClickCalibration::kClicks - 1;
  // With no taps in the second round only the frame can end it: one millisecond before half a beat
  // it still runs, at exactly half a beat it is over.
  EXPECT_FALSE(round.Done(At(last, kBeatMs / 2 - 1)));
  EXPECT_TRUE(round.Done(At(last, kBeatMs / 2)));
}

TEST(ClickCalibration, SteadyTapsProposeTheirLatenessAndScatteredOnesNothing) {
  ClickCalibration steady;
  steady.Start();
  // The lateness runs 39, 40, 41, 39 and so on, a spread of 2 ms around 40. With 10 ms already in
  // use the proposal is 10 + 40 = 50.
  for (int k = 0; k < ClickCalibration::kTapsWanted; ++k) steady.Tap(At(k, 40 + (k % 3) - 1));
  const OffsetRule::Proposal p = steady.Propose(10);
  EXPECT_TRUE(p.consistent);
  EXPECT_NEAR(p.measuredMs, 40, 1);
  EXPECT_EQ(p.offsetMs, 50) << "the lateness is added to the offset in use";

  ClickCalibration scattered;
  scattered.Start();
  // Taps swing between 40 ms early and 60 ms late, 100 ms apart, so their average describes none
  // of them.
  for (int k = 0; k < ClickCalibration::kTapsWanted; ++k) scattered.Tap(At(k, k % 2 ? 60 : -40));
  EXPECT_FALSE(scattered.Propose(10).consistent);

  ClickCalibration few;
  few.Start();
  // Every tap is equally late here, so only their number can make the proposal fail.
  for (int k = 0; k < OffsetRule::kMinTaps - 1; ++k) few.Tap(At(k, 40));
  EXPECT_FALSE(few.Propose(0).consistent) << "too few taps propose nothing";
}

// Each click starts on its own frame after silence, so a tap is measured against the sound.
TEST(ClickCalibration, TheClickClipSoundsExactlyOnEachClickFrame) {
  auto clip = ClickCalibration::MakeClickClip();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency(), ClickCalibration::kRate);
  EXPECT_EQ(clip->channels(), 1);
  // The clip has to last as long as taps are taken, half a beat past the last click.
  EXPECT_GE(clip->samples(), At(ClickCalibration::kClicks - 1, kBeatMs / 2));
  const float* pcm = clip->data();
  ASSERT_NE(pcm, nullptr);
  // Loud within its first millisecond, silent in the millisecond before it.
  auto loudest = [&](double from, double to) {
    float most = 0;
    // Covers the frames from `from` up to but not including `to`, cut off at the end of the clip.
    // The click's own frame is therefore left out of the silent window before it.
    for (int i = static_cast<int>(from); i < static_cast<int>(to) && i < clip->samples(); ++i)
      most = std::max(most, std::fabs(pcm[i]));
    return most;
  };
  for (int k = 0; k < ClickCalibration::kClicks; ++k) {
    // Exactly zero is asked for, so the click before must have died away completely by then.
    EXPECT_EQ(loudest(At(k, -1), At(k, 0)), 0.0f) << k;
    EXPECT_GT(loudest(At(k, 0), At(k, 1)), 0.3f) << k;
  }
  EXPECT_EQ(loudest(0, At(0, 0)), 0.0f) << "the lead is silent";
}

}  // namespace
}  // namespace trilane::test
