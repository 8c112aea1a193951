/*
 * Checks animation curves on their own, then an animator that drives a small object tree through
 * them. The curve test evaluates between, at and beyond the keys. The other tests share a fixture
 * whose root carries the animator and a CanvasGroup and whose child "Glow" is moved, faded and
 * turned. They start a state with Play, step time with Frames at 60 frames a second, and read the
 * values back from the components. State ends are collected by a listener, and refused requests by
 * a log listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

TEST(AnimationCurveTest, LinearSmoothAndStepSegments) {
  // Time 2 is halfway between the keys at 1 and 3, so the value is halfway from 10 to 0, which is
  // 5. Times before the first key or after the last hold that key's value.
  AnimationCurve linear = AnimationCurve::Through({{0, 0}, {1, 10}, {3, 0}}, AnimationCurve::Interpolation::Linear);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(2), 5);
  EXPECT_FLOAT_EQ(linear.Evaluate(9), 0);

  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // starts slowly
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // and ends slowly

  // The slope at the middle key is that of the line joining its neighbours, (4 - 0) / (2 - 0) = 2.
  // The two one-sided differences must both come close to it.
  AnimationCurve smooth = AnimationCurve::Through({{0, 0}, {1, 1}, {2, 4}}, AnimationCurve::Interpolation::Smooth);
  EXPECT_FLOAT_EQ(smooth.Evaluate(1), 1);
  const float e = 1e-3f;  // no kink at the middle key: the slope there is the neighbours' one
  EXPECT_NEAR((smooth.Evaluate(1) - smooth.Evaluate(1 - e)) / e, 2, 0.01f);
  EXPECT_NEAR((smooth.Evaluate(1 + e) - smooth.Evaluate(1)) / e, 2, 0.01f);

  AnimationCurve step;
  const float inf = std::numeric_limits<float>::infinity();
  // The keys go in out of time order, so the curve has to order them itself. An infinite slope
  // holds the left key's value up to the next key: 0.99 still gives 1, and 1.5 gives 5.
  step.AddKey({1, 5, 0, inf});
  step.AddKey({0, 1, 0, inf});
  step.AddKey({2, 9, inf, 0});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 5);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

// A 0.5 s "Perfect" state that moves a child up and fades the object in, and a looping "Idle".
struct Animating : UIFixture {
  Animating() {
    root = Box("line", nullptr, {0, 0}, {100, 100});
    group = root->AddComponent<CanvasGroup>();
    glow = Box("Glow", root, {0, 0}, {50, 50});
    animator = root->AddComponent<Animator>();
    AnimationClip perfect;
    // A track's path is relative to the animator's object. "Glow" is the child, and the empty path
    // is the root itself, where the CanvasGroup sits.
    perfect.Add("Glow", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 0.5f, 100))
        .Add("", AnimatedProperty::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 0.5f, 1))
        .Add("Glow", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 1, 0.5f, 0));
    animator->AddState("Perfect", perfect);
    AnimationClip idle;
    idle.loop = true;
    idle.Add("Glow", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 1, 360));
    animator->AddState("Idle", idle);
    animator->onStateEnd.AddListener([this](std::string s) { ended.push_back(s); });
    Frames(1);
  }
  float GlowY() { return glow->transform.localPosition.y; }

  std::vector<std::string> ended;
  GameObject* root = nullptr;
  GameObject* glow = nullptr;
  CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animating, AStatePlaysThroughItsCurvesAndEndsOnce) {
  ASSERT_TRUE(animator->Play("Perfect"));
  EXPECT_FLOAT_EQ(GlowY(), 0);  // the start pose at once
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Frames(15);  // 0.25 s
  EXPECT_NEAR(GlowY(), 50, 1e-3f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(glow->GetComponent<Image>()->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_TRUE(animator->IsPlaying("Perfect"));
  EXPECT_TRUE(ended.empty());
  // 15 + 20 frames are about 0.58 s, past the 0.5 s clip. The pose stays on the last keys, and the
  // state keeps its name though it no longer counts as playing.
  Frames(20);
  EXPECT_FLOAT_EQ(GlowY(), 100);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(animator->IsPlaying("Perfect"));
  EXPECT_EQ(animator->currentState(), "Perfect");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
  EXPECT_EQ(ended, (std::vector<std::string>{"Perfect"}));
  // The move shows on the screen: the child's rectangle went up by 100 units (50 px).
  EXPECT_NEAR(glow->GetComponent<RectTransform>()->GetScreenRect().center().y, 530, 1e-3f);

  // Playing again starts over, even from the middle.
  animator->Play("Perfect");
  // Six frames are 0.1 s, so the child is at about 20 when Play sends it back to 0.
  Frames(6);
  animator->Play("Perfect");
  EXPECT_FLOAT_EQ(GlowY(), 0);
  // The second argument is a fraction of the clip, not seconds: 0.8 of the way to 100 is 80.
  animator->Play("Perfect", 0.8f);
  EXPECT_NEAR(GlowY(), 80, 1e-3f);
}

TEST_F(Animating, ALoopingStateWrapsAndNeverEnds) {
  animator->Play("Idle");
  Frames(90);  // 1.5 s
  // One and a half turns make 540 degrees, read back as 180, while normalizedTime keeps counting
  // the completed loop.
  EXPECT_NEAR(glow->transform.localRotationZ, 180, 1e-2f);
  EXPECT_TRUE(animator->IsPlaying("Idle"));
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
  EXPECT_TRUE(ended.empty());
}

TEST_F(Animating, ScaledTimeFreezesAtTimeScaleZeroAndUnscaledRunsOn) {
  Time::SetTimeScale(0);
  animator->Play("Perfect");
  Frames(15);
  EXPECT_FLOAT_EQ(GlowY(), 0);
  animator->updateMode = Animator::UpdateMode::UnscaledTime;
  Frames(15);
  EXPECT_NEAR(GlowY(), 50, 1e-3f);
  Time::SetTimeScale(1);
  animator->updateMode = Animator::UpdateMode::Normal;
  // Three frames at double speed are 0.1 s of clip time, which adds 20 to the 50 already reached.
  animator->speed = 2;
  Frames(3);
  EXPECT_NEAR(GlowY(), 70, 1e-3f);
}

TEST_F(Animating, BadRequestsAreRefusedWithALogLine) {
  std::vector<std::string> lines;
  // The listener writes to a local vector, so it has to be removed before the test returns.
  int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(animator->Play("Great"));
  AnimationClip broken;
  broken.Add("Missing/Child", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 1));
  broken.Add("Glow", AnimatedProperty::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));
  animator->AddState("Broken", broken);
  // Play accepts a state whose tracks find no target. Glow exists but has no CanvasGroup, so the
  // second track fails on the component rather than the path.
  EXPECT_TRUE(animator->Play("Broken"));
  Frames(5);
  root->SetActive(false);
  EXPECT_FALSE(animator->Play("Perfect"));  // switched off: nothing happens
  Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 2u + 1u);  // the unknown state, then each bad track once
  EXPECT_NE(lines[0].find("no state named \"Great\""), std::string::npos);
  EXPECT_NE(lines[1].find("Missing/Child"), std::string::npos);
  EXPECT_NE(lines[2].find("CanvasGroup"), std::string::npos);
}

// Switching the object off drops the current state. Switching it on starts the controller's
// default at once, without a frame in between, and does not resume "Perfect".
TEST_F(Animating, TheDefaultStatePlaysWhenSwitchedOnAgain) {
  animator->controller->defaultState = "Idle";
  animator->Play("Perfect");
  root->SetActive(false);
  EXPECT_EQ(animator->currentState(), "");
  root->SetActive(true);
  EXPECT_TRUE(animator->IsPlaying("Idle"));
}

}  // namespace
}  // namespace engine::uitest
