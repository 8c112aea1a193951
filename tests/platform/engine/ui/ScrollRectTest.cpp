/*
 * Drives a vertical ScrollRect with simulated touches and checks how its content moves during and
 * after a drag. Build must run first in each test: it creates the list and sets the scroll pointer
 * that Y() reads. Touches are in screen pixels and content positions in canvas units, two to a
 * pixel here. Y() is 0 at the top and grows as the content moves up, to the content height less
 * the viewport's 1000 units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/core/Time.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

// A vertical list: a 800 × 1000 unit viewport (400 × 500 px, from (70, 230)) in the middle of
// the screen, and content anchored to its top.
struct Scrolling : UIFixture {
  void Build(float contentHeight, ScrollRect::MovementType movement) {
    // The box brings an image for touches to land on; the content node has no graphic of its own.
    GameObject* view = Box("scrollView", nullptr, {0, 0}, {800, 1000});
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    GameObject* c = Node("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight});
    scroll->content = c->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = movement;
    scroll->onValueChanged.AddListener([this](Vector2 v) { reported.push_back(v.y); });
    // A frame runs with the finished setup before a test sends its first touch.
    Frames(1);
  }
  float Y() { return scroll->content->anchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  std::vector<float> reported;
};

TEST_F(Scrolling, TheContentFollowsTheFingerThenGlidesAndSlowsDown) {
  Build(6000, ScrollRect::MovementType::Elastic);
  Push(0, TouchPhase::Began, {270, 300});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {  // 200 px up, 50 px a frame
    Push(0, TouchPhase::Moved, {270, 300.0f + 50.0f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_NEAR(Y(), 400, 0.01f);  // 200 px are 400 units
  Push(0, TouchPhase::Ended, {270, 500});
  Frames(1);
  float released = Y();
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 1000);
  std::vector<float> ys;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ys.push_back(Y());
  }
  EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
  EXPECT_GT(ys.back(), released + 100);
  // decelerationRate of the speed is left after a second.
  EXPECT_NEAR(scroll->velocity().y, v0 * 0.135f, v0 * 0.01f);
  Frames(600);
  // Decay alone would still leave a tiny speed after these ten seconds, so an exact zero requires
  // a cut-off.
  EXPECT_EQ(scroll->velocity().y, 0);
  float settled = Y();
  Frames(5);
  EXPECT_EQ(Y(), settled);
  ASSERT_FALSE(reported.empty());
  // The reported value runs from 1 at the top to 0 at the bottom, over 6000 - 1000 = 5000 units.
  EXPECT_NEAR(reported.back(), 1 - settled / 5000, 1e-4f);
}

TEST_F(Scrolling, ClampedContentStopsAtTheEnd) {
  Build(3000, ScrollRect::MovementType::Clamped);
  // The finger covers 400 px, or 800 units, of the 2000 available, so the glide has to cover the
  // rest. Taking the maximum over all frames catches an overshoot that is corrected later.
  Drag(0, {270, 260}, {270, 660}, 4);  // fast enough to glide past the end
  float highest = Y();
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    highest = std::max(highest, Y());
  }
  EXPECT_LE(highest, 2000.001f);
  EXPECT_NEAR(Y(), 2000, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(Scrolling, ElasticContentPulledPastTheTopSpringsBack) {
  Build(3000, ScrollRect::MovementType::Elastic);
  Push(0, TouchPhase::Began, {270, 500});
  Frames(1);
  Push(0, TouchPhase::Moved, {270, 400});  // 200 units down, past the top
  Frames(1);
  float pulled = Y();
  // Without resistance, 100 px down would give exactly -200.
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -200);  // with resistance
  Push(0, TouchPhase::Ended, {270, 400});
  Frames(1);
  Frames(60);
  EXPECT_NEAR(Y(), 0, 0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(Scrolling, NormalizedPositionsPlaceTheContent) {
  Build(3000, ScrollRect::MovementType::Elastic);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Y(), 2000, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // A quarter from the bottom: (1 - 0.25) × 2000 = 1500 units.
  EXPECT_NEAR(Y(), 1500, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
  Frames(2);
  EXPECT_NEAR(Y(), 1500, 0.01f);  // nothing moves by itself inside the bounds
}

TEST_F(Scrolling, ScrollingGoesOnWhileTheGameIsPaused) {
  Build(6000, ScrollRect::MovementType::Elastic);
  // With game time stopped, the glide can advance only on unscaled time.
  Time::SetTimeScale(0);
  Drag(0, {270, 300}, {270, 500}, 4);
  float released = Y();
  Frames(10);
  EXPECT_GT(Y(), released);
}

}  // namespace
}  // namespace engine::uitest
