/*
 * Steps an engine frame by frame and checks when timer callbacks run, how a time scale of zero
 * affects them, and what stops them early. The tests start timers on the fixture's owner
 * behaviour, advance with Frames, and compare what the callbacks recorded. The checks made between
 * starting a timer and the first frame show that nothing fires inside the starting call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/framework/XTimer.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "tests/game/ui/framework/FrameworkTestRig.h"

namespace trilane::test {
namespace {

class XTimerTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    owner_ = engine::GameObject::Create("owner", nullptr)->AddComponent<engine::Behaviour>();
  }
  engine::Behaviour* owner_ = nullptr;
  std::vector<float> ticks_;
  int ends_ = 0;
};

// The end call comes one frame after the last tick. With a time of 3.5 frames the third tick is
// still short, so a fourth reports 4 frames and the end follows on the fifth; with time 0 there is
// no tick and the end comes on the first frame.
TEST_F(XTimerTest, InTimingPaTicksEachFrameUntilItsTimeThenEndsOnce) {
  struct Case {
    float time;
    std::vector<float> ticks;
  };
  const float f = static_cast<float>(kFrame);
  const std::vector<Case> cases{
      {4 * f, {f, 2 * f, 3 * f, 4 * f}},
      {3.5f * f, {f, 2 * f, 3 * f, 4 * f}},  // the last tick passes the time
      {0, {}},
  };
  for (const Case& c : cases) {
    ticks_.clear();
    ends_ = 0;
    ASSERT_NE(XTimer::InTimingPa(*owner_, engine::TimeMode::Scaled, c.time, [this](float e) { ticks_.push_back(e); },
                                 [this] { ++ends_; }),
              0);
    EXPECT_TRUE(ticks_.empty()) << "nothing at once";
    Frames(static_cast<int>(c.ticks.size()));
    EXPECT_EQ(ticks_, c.ticks) << "time " << c.time;
    EXPECT_EQ(ends_, 0) << "time " << c.time;
    Frames(1);
    EXPECT_EQ(ends_, 1) << "time " << c.time;
    Frames(5);
    EXPECT_EQ(ticks_.size(), c.ticks.size()) << "time " << c.time;
    EXPECT_EQ(ends_, 1) << "time " << c.time;
  }
}

TEST_F(XTimerTest, ScaledTimersWaitOutAPauseAndUnscaledOnesDoNot) {
  engine::Time::SetTimeScale(0);
  int scaled = 0, unscaled = 0, frames = 0;
  XTimer::Timing(*owner_, engine::TimeMode::Scaled, 0.05f, [&] { ++scaled; });
  XTimer::Timing(*owner_, engine::TimeMode::Unscaled, 0.05f, [&] { ++unscaled; });
  // A null tick callback is accepted, and the end callback still runs.
  XTimer::InTimingPa(*owner_, engine::TimeMode::Unscaled, 0.05f, nullptr, [&] { ++ends_; });
  XTimer::FrameNext(*owner_, [&] { ++frames; });
  EXPECT_EQ(frames, 0);
  Frames(1);
  EXPECT_EQ(frames, 1);
  Frames(9);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(frames, 1);
  engine::Time::SetTimeScale(1);
  Frames(4);
  EXPECT_EQ(scaled, 1);
}

TEST_F(XTimerTest, TimersStopWithTheirOwnerAndDoNotStartOnAHiddenOne) {
  XTimer::InTimingPa(*owner_, engine::TimeMode::Scaled, 1, [this](float e) { ticks_.push_back(e); },
                     [this] { ++ends_; });
  Frames(2);
  // Hiding and showing the owner with no frame in between still stops the timer for good, so the
  // tick count stays at two.
  owner_->gameObject()->SetActive(false);
  owner_->gameObject()->SetActive(true);
  Frames(80);
  EXPECT_EQ(ticks_.size(), 2u);
  EXPECT_EQ(ends_, 0);

  owner_->SetEnabled(false);
  // A return of 0 means no timer was started, so enabling the owner later brings nothing back.
  EXPECT_EQ(XTimer::FrameNext(*owner_, [this] { ++ends_; }), 0);
  owner_->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(ends_, 0);
}

}  // namespace
}  // namespace trilane::test
