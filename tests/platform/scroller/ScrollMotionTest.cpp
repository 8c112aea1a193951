#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scroller/ScrollMotion.h"

namespace scroller {
namespace {

constexpr double kFrame = 1.0 / 60;

// A 1000-unit view over 10000 units of content: offsets 0..9000.
struct Motion : ::testing::Test {
  Motion() { m.SetLimits(1000, 10000); }

  // A drag of `travel` units over `frames` frames at an even speed, then `still` frames without
  // moving, then the release.
  void Drag(float travel, int frames, int still) {
    m.BeginDrag(t);
    for (int i = 1; i <= frames; ++i) {
      t += kFrame;
      m.DragTo(t, travel * static_cast<float>(i) / static_cast<float>(frames));
    }
    t += kFrame * still;
    m.EndDrag(t, travel);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      m.Step(kFrame);
      t += kFrame;
    }
  }

  ScrollMotion m;
  double t = 0;
};

TEST_F(Motion, TheReleaseSpeedComesFromTheEndOfTheDragAndDecaysToAStop) {
  // Slow for half a second, then fast for the last 100 ms: the fast part is the speed.
  m.BeginDrag(t);
  for (int i = 1; i <= 30; ++i) m.DragTo(t += kFrame, 2.0f * static_cast<float>(i));  // 120 units/s
  for (int i = 1; i <= 6; ++i) m.DragTo(t += kFrame, 60 + 30.0f * static_cast<float>(i));  // 1800 units/s
  m.EndDrag(t, 240);
  EXPECT_EQ(m.state(), ScrollMotion::State::Gliding);
  EXPECT_NEAR(m.velocity(), 1800, 1);
  float released = m.offset();
  Run(60);
  EXPECT_NEAR(m.velocity(), 1800 * 0.135f, 5);  // decelerationRate of the speed after a second
  // The distance of an exponential decay: v0 (1 - rate) / -ln(rate).
  EXPECT_NEAR(m.offset() - released, 1800 * (1 - 0.135f) / -std::log(0.135f), 2);
  Run(600);
  EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
  EXPECT_EQ(m.velocity(), 0);
  float rest = m.offset();
  Run(10);
  EXPECT_EQ(m.offset(), rest);
}

TEST_F(Motion, AFingerThatStoodStillBeforeLiftingLeavesNoSpeed) {
  Drag(600, 10, 8);  // fast, then 133 ms still
  EXPECT_EQ(m.velocity(), 0);
  EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
  float at = m.offset();
  Run(30);
  EXPECT_EQ(m.offset(), at);
}

TEST_F(Motion, PulledPastAnEndItResistsAndSpringsBack) {
  m.BeginDrag(t);
  m.DragTo(t += kFrame, -400);
  EXPECT_LT(m.offset(), -50);
  EXPECT_GT(m.offset(), -400);  // the band gives way less than the finger
  m.DragTo(t += kFrame, -100000);
  EXPECT_GT(m.offset(), -1000);  // never a whole view
  m.EndDrag(t += kFrame, -100000);
  Run(60);
  EXPECT_EQ(m.offset(), 0);
  EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
}

TEST_F(Motion, AGlideIntoTheEndBouncesAndComesBackExactly) {
  m.ScrollTo(8500, false);
  Drag(400, 4, 0);  // 6000 units/s towards the end
  float furthest = 0;
  for (int i = 0; i < 120; ++i) {
    Run(1);
    furthest = std::max(furthest, m.offset());
  }
  EXPECT_GT(furthest, 9000 + 5);
  EXPECT_LE(furthest, 9000 + 1000.0f / 8 + 1);
  EXPECT_EQ(m.offset(), 9000);
  EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
}

TEST_F(Motion, ATouchStopsAGlideAndSaysWhetherItWasMovingFast) {
  Drag(600, 6, 0);
  Run(5);
  ASSERT_EQ(m.state(), ScrollMotion::State::Gliding);
  EXPECT_TRUE(m.Catch());
  float at = m.offset();
  Run(30);
  EXPECT_EQ(m.offset(), at);  // held where it was
  m.Release();
  Run(30);
  EXPECT_EQ(m.offset(), at);
  EXPECT_FALSE(m.Catch());  // at rest: the touch is a touch
}

TEST_F(Motion, ATouchThatStopsAListPastAnEndLetsItSpringBackWhenLifted) {
  m.BeginDrag(t);
  m.DragTo(t += kFrame, -300);
  m.EndDrag(t += 0.5, -300);
  Run(2);
  m.Catch();
  Run(20);
  EXPECT_LT(m.offset(), 0);
  m.Release();
  Run(60);
  EXPECT_EQ(m.offset(), 0);
}

TEST_F(Motion, PagesSnapAfterARelease) {
  struct Case {
    const char* what;
    int startPage;
    float travel;
    int frames, still;
    int page;
  };
  // Pages 1000 long: offsets 0, 1000, ... 9000.
  const Case cases[] = {
      {"a slow short drag comes back", 2, 300, 60, 0, 2},
      {"a slow drag past half goes on", 2, 600, 120, 0, 3},
      {"a flick goes one page on", 2, 150, 3, 0, 3},
      {"a flick backwards goes one page back", 2, -150, 3, 0, 1},
      {"a long fast drag still goes one page", 2, 1900, 3, 0, 3},
      {"a flick at the last page stays", 9, 150, 3, 0, 9},
      {"held still, the nearest page", 2, 450, 10, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.SetPageLength(1000);
    m.ScrollTo(m.PageOffset(c.startPage), false);
    Drag(c.travel, c.frames, c.still);
    Run(90);
    EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
    EXPECT_EQ(m.page(), c.page);
    EXPECT_EQ(m.offset(), m.PageOffset(c.page));
  }
}

TEST_F(Motion, ATimedGlideArrivesOnTimeSlowingDownAndATouchStopsIt) {
  m.ScrollTo(1000, false);
  m.GlideTo(100000, 0.5);  // kept inside the end
  std::vector<float> steps;
  float before = m.offset();
  for (int i = 0; i < 30; ++i) {
    Run(1);
    steps.push_back(m.offset() - before);
    before = m.offset();
  }
  EXPECT_EQ(m.offset(), 9000);
  EXPECT_EQ(m.state(), ScrollMotion::State::Idle);
  EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend()));  // each step shorter than the last
  m.GlideTo(0, 1);
  Run(10);
  EXPECT_TRUE(m.Catch());
  float caught = m.offset();
  Run(10);
  EXPECT_EQ(m.offset(), caught);
}

TEST_F(Motion, WheelStepsAddUpFromWhereTheGlideIsHeading) {
  m.ScrollBy(120);
  Run(1);
  m.ScrollBy(120);
  Run(60);
  EXPECT_EQ(m.offset(), 240);
  m.ScrollBy(-100000);
  Run(60);
  EXPECT_EQ(m.offset(), 0);  // never past an end
  m.SetPageLength(1000);
  m.ScrollBy(1);
  Run(60);
  EXPECT_EQ(m.offset(), 1000);  // one page a step
}

}  // namespace
}  // namespace scroller
