/*
 * Checks the ease curves on their own, then single tweens on a running engine: timing, delay,
 * loops, pause, killing, links to game objects and bad input. Durations are mostly small multiples
 * of the 0.1 s frame, so the expected values can be worked out by counting frames. The callbacks
 * write to local variables by reference, so a tween has to be finished or killed, or get no more
 * frames, before those variables go away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/Time.h"
#include "tests/platform/tween/TweenFixture.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::TimeMode;
using engine::Vector3;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// The In and Out forms mirror each other: OutBack at 0.5 is 1 - (-0.0876975) = 1.0876975. The
// InOut curves are sampled on both halves, as each half has its own formula: InOutQuad gives 2 *
// 0.25 * 0.25 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75.
TEST(Ease, EndsAreExactAndMidpointsFollowTheCurve) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // The ends are compared exactly, since a tween that finishes must land on its end value; only
    // the points between get a tolerance.
    EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);  // progress outside 0..1 is clamped
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

using Tweens = TweenFixture;

TEST_F(Tweens, CompletesOnTheExactEndValueAndCallsOnCompleteOnceAfterIt) {
  // 0.1 → 0.7 does not blend to exactly 0.7 in floats; the end must be the value itself.
  float value = 0.1f;
  std::vector<float> seen;
  // A value the tween does not end on, so a callback that never ran cannot pass for one that did.
  float atComplete = -1;
  int completes = 0;
  // OnUpdate runs after the setter, so `seen` holds the value of the same frame. OnComplete copies
  // `value` to show that the end was already written when it ran.
  Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 0.7f, 1.0 / 3)
                .SetEase(Ease::OutBack)
                .OnUpdate([&] { seen.push_back(value); })
                .OnComplete([&] {
                  ++completes;
                  atComplete = value;
                });
  // 1/3 s takes 20 frames; the five extra ones would reveal a second completion or a late update.
  for (int i = 0; i < 25; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(atComplete, 0.7f);
  EXPECT_EQ(value, 0.7f);
  // Adding 1/60 twenty times need not give exactly 1/3 in floating point, so this also checks that
  // rounding does not cost a 21st update.
  ASSERT_EQ(seen.size(), 20u);  // 20 frames of 1/60 s, not one more
  EXPECT_EQ(seen.back(), 0.7f);
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.7f);  // OutBack overshoots on the way
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Tweens, StartsOnTheFrameAfterItIsMadeAndReadsItsStartAfterTheDelay) {
  float value = 0;
  int starts = 0;
  Tween t = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10, 0.2)
                .SetEase(Ease::Linear)
                .SetDelay(0.2)
                .OnStart([&] { ++starts; });
  Frames(1);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(t.IsPlaying());  // waiting out its delay counts as playing
  value = 4;                   // moved by someone else during the delay
  // The delay ends exactly at 0.2 s, so this frame starts the tween with no time left over to move
  // it.
  Frames(1);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 4);  // starts from where the value is when the delay ends
  Frames(1);
  // Halfway from the 4 read at the start: 4 + (10 - 4) * 0.5 = 7. A start read when the tween was
  // made would give 5.
  EXPECT_FLOAT_EQ(value, 7);
  Frames(1);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(Tweens, ScaledTweenFreezesAtTimeScaleZeroWhileUnscaledRuns) {
  float scaled = 0, unscaled = 0;
  tweens.FromTo(0, 1, 0.5, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  tweens.FromTo(0, 1, 0.5, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(TimeMode::Unscaled);
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.4f);
  // The scaled tween stands at 0.2 of 0.5 s and gets no time while the scale is 0. The unscaled
  // one reaches 0.7 s, past its end.
  engine::Time::SetTimeScale(0);
  Frames(5);
  EXPECT_FLOAT_EQ(scaled, 0.4f);
  EXPECT_EQ(unscaled, 1.0f);
  engine::Time::SetTimeScale(1);
  Frames(1);
  // It goes on from 0.2 s to 0.3 s, 0.3 / 0.5 = 0.6, without making up the frozen frames.
  EXPECT_FLOAT_EQ(scaled, 0.6f);
}

TEST_F(Tweens, PauseHoldsAndPlayGoesOn) {
  float value = 0;
  Tween t = tweens.FromTo(0, 1, 0.4, [&](float v) { value = v; }).SetEase(Ease::Linear);
  Frames(1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(3);
  EXPECT_FLOAT_EQ(value, 0.25f);
  t.Play();
  Frames(1);
  // The three paused frames do not count: two played frames of 0.1 s out of 0.4 s give 0.5.
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(t.IsPlaying());
}

// `loops` counts single passes, so a yoyo of 2 goes there and back and ends on 0, while one of 3
// ends on 1.
struct LoopCase {
  int loops;
  LoopType type;
  std::vector<float> values;  // one per frame of 0.1 s, for a 0 → 1 tween of 0.2 s
};

TEST_F(Tweens, LoopsRestartOrYoyoAndEndOnTheRightSide) {
  // In the Restart case the frame at 0.2 s already shows the start of the second pass, 0, and not
  // the end of the first. Only the last pass stays on 1.
  const LoopCase cases[] = {
      {3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
      {2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
      {2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.loops);
    std::vector<float> seen;
    float value = -1;
    int completes = 0;
    tweens.FromTo(0, 1, 0.2, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnUpdate([&] { seen.push_back(value); })
        .OnComplete([&] { ++completes; });
    // Two frames more than expected, so that an update after the end would make `seen` too long.
    // They also see the tween finished before the locals it writes to go out of scope.
    Frames(static_cast<int>(c.values.size()) + 2);
    ASSERT_EQ(seen.size(), c.values.size());
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_NEAR(seen[i], c.values[i], 1e-5f) << i;
    EXPECT_EQ(seen.back(), c.values.back());  // exact
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(Tweens, EndlessLoopsRunUntilKilledAndCompleteOnTheEndValue) {
  float value = 0;
  int completes = 0;
  Tween t = tweens.FromTo(-400, 400, 0.8, [&](float v) { value = v; })
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++completes; });
  // 10 s at 0.8 s a pass is 12.5 passes, so the kill comes in the middle of a pass.
  Frames(100);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completes, 0);
  // Completing an endless tween puts it on its `to` value, wherever it was, and runs OnComplete
  // once.
  t.Kill(true);
  EXPECT_EQ(value, 400);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, KillByTargetOrIdStopsEveryTweenOfItWithoutCompleting) {
  // Targets are matched by address; the numbers stored in these two are never used.
  int owner = 0, other = 0;
  float a = 0, b = 0, c = 0, d = 0;
  int completes = 0;
  auto count = [&] { ++completes; };
  tweens.FromTo(0, 1, 1, [&](float v) { a = v; }).SetTarget(&owner).OnComplete(count);
  tweens.FromTo(0, 1, 1, [&](float v) { b = v; }).SetTarget(&owner).OnComplete(count);
  tweens.FromTo(0, 1, 1, [&](float v) { c = v; }).SetTarget(&other).SetId("flight").OnComplete(count);
  tweens.FromTo(0, 1, 1, [&](float v) { d = v; }).SetId(7).OnComplete(count);
  Frames(2);
  // Kill returns how many tweens it stopped. Targets and ids are matched apart: the id "other"
  // finds nothing, although a variable of that name is a target.
  EXPECT_EQ(tweens.Kill(&owner, false), 2);
  EXPECT_FALSE(tweens.IsTweening(&owner));
  EXPECT_TRUE(tweens.IsTweening(&other));
  EXPECT_EQ(tweens.KillById(7, false), 1);
  EXPECT_EQ(tweens.KillById("other", false), 0);
  // The killed tweens must stay at these values, neither moving on nor jumping to the end.
  const float heldA = a, heldD = d;
  Frames(20);
  EXPECT_EQ(a, heldA);
  EXPECT_EQ(d, heldD);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(completes, 1);  // only the one that was left alone
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndEvenBeforeStarting) {
  float value = 3, other = 0;
  int owner = 0, starts = 0;
  std::vector<std::string> order;
  // Still in its 5 s delay when killed, this tween has not read its start yet. Completing it must
  // therefore run OnStart, write 9 and then run OnComplete, in that order, as the "complete 9"
  // entry shows.
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 9, 1)
      .SetTarget(&owner)
      .SetDelay(5)
      .OnStart([&] { order.push_back("start"); ++starts; })
      .OnComplete([&] { order.push_back("complete " + std::to_string(static_cast<int>(value))); });
  tweens.FromTo(0, 2, 1, [&](float v) { other = v; }).SetId("flight");
  EXPECT_EQ(tweens.Kill(&owner, true), 1);
  EXPECT_EQ(tweens.KillById("flight", true), 1);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(other, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "complete 9"}));
  Frames(3);
  // The frames after the kill must not start it a second time.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Tweens, KillingFromInsideCallbacksIsSafe) {
  float a = 0, b = 0, c = 0;
  int aUpdates = 0, aCompletes = 0, bCompletes = 0, made = 0;
  Tween tb = tweens.FromTo(0, 5, 1, [&](float v) { b = v; }).OnComplete([&] { ++bCompletes; });
  // Declared before it is assigned so that its own callback can refer to it.
  Tween ta;
  ta = tweens.FromTo(0, 1, 1, [&](float v) { a = v; })
           .OnUpdate([&] {
             // The kills happen in the second update, while the manager is in the middle of a
             // frame. tb has to jump to 5 and complete right there, and ta gets no third update.
             if (++aUpdates == 2) {
               ta.Kill(false);  // itself
               tb.Kill(true);   // another one, completing it from inside this callback
               ta.Kill(true);   // again: already dead, nothing happens
               tweens.FromTo(0, 1, 0.1, [&](float v) { c = v; }).OnComplete([&] { ++made; });
             }
           })
           .OnComplete([&] { ++aCompletes; });
  Frames(5);
  EXPECT_EQ(aUpdates, 2);
  EXPECT_EQ(aCompletes, 0);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(bCompletes, 1);
  EXPECT_EQ(made, 1);  // a tween made in a callback runs from the next frame
  EXPECT_EQ(c, 1);

  // A callback that kills everything, itself included, in its OnComplete.
  int calls = 0;
  // KillAll(true) completes the other tween but must not complete the caller again: one call from
  // here and one from the 0.3 s tween make 2. That tween is also put on its end value, so a
  // becomes 1.
  tweens.FromTo(0, 1, 0.1, [](float) {}).OnComplete([&] {
    ++calls;
    tweens.KillAll(true);
  });
  tweens.FromTo(0, 1, 0.3, [&](float v) { a = v; }).OnComplete([&] { ++calls; });
  Frames(5);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Tweens, TransformTweensMoveWorldAndLocalAndScale) {
  GameObject* parent = GameObject::Create("Parent", nullptr);
  parent->transform.localPosition = {10, 0, 0};
  parent->transform.localScale = {2, 2, 2};
  GameObject* coin = GameObject::Create("Coin", parent);
  // The target is in world space. The coin starts at the parent's x of 10, so halfway to 14 is 12.
  // Under a parent scaled by 2 the end is (2, 1, 0) in local terms.
  tweens.Move(coin->transform, {14, 2, 0}, 0.2).SetEase(Ease::Linear);
  tweens.Scale(coin->transform, {3, 3, 3}, 0.2);
  Frames(1);
  EXPECT_FLOAT_EQ(coin->transform.position().x, 12);
  Frames(1);
  EXPECT_EQ(coin->transform.position(), (Vector3{14, 2, 0}));
  // Scale works on the local scale, so the parent's 2 plays no part in it.
  EXPECT_EQ(coin->transform.localScale, (Vector3{3, 3, 3}));
  tweens.LocalMove(coin->transform, {0, 0, -1}, 0.1);
  Frames(1);
  EXPECT_EQ(coin->transform.localPosition, (Vector3{0, 0, -1}));
  EXPECT_FALSE(tweens.IsTweening(coin));  // transform tweens have their object as target
}

TEST_F(Tweens, TweensOfADestroyedObjectNeverTouchItAgain) {
  int writes = 0, completes = 0;
  GameObject* coin = GameObject::Create("Coin", nullptr);
  GameObject* heart = GameObject::Create("Heart", nullptr);
  tweens.Move(coin->transform, {5, 0, 0}, 1).OnComplete([&] { ++completes; });
  tweens.FromTo(0, 1, 1, [&](float) { ++writes; }).SetLink(coin, LinkMode::KillOnDestroy);
  // Paused when its object goes: only the destruction notice can stop it touching freed memory.
  Tween paused = tweens.FromTo(0, 1, 1, [&](float) { ++writes; }).SetLink(heart, LinkMode::KillOnDestroy);
  Tween heartMove = tweens.Move(heart->transform, {1, 1, 1}, 1);
  Frames(2);
  // Paused tweens are not advanced by frames, so an update cannot be what notices that their
  // object is gone.
  paused.Pause();
  heartMove.Pause();
  const int before = writes;
  GameObject::Destroy(coin);
  GameObject::Destroy(heart);
  // The pointer is still valid here, as the object is freed only at the end of the next frame. The
  // count is 1 though two tweens were made for coin: Move has it as target, the other is only
  // linked to it.
  EXPECT_EQ(tweens.Kill(coin, true), 1);  // marked destroyed: killed, yet not completed onto it
  Frames(2);                               // both objects are freed at the end of the first
  // Play on these handles after heart is freed must not bring the tweens back or write to the
  // object.
  paused.Play();
  heartMove.Play();
  Frames(15);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(paused.IsActive());
  EXPECT_FALSE(heartMove.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0);
  // Linking to an object that is already going kills the tween at once.
  GameObject* late = GameObject::Create("Late", nullptr);
  GameObject::Destroy(late);
  Tween t = tweens.FromTo(0, 1, 1, [&](float) { ++writes; }).SetLink(late, LinkMode::KillOnDestroy);
  EXPECT_FALSE(t.IsActive());
  Frames(2);
  EXPECT_EQ(writes, before);
}

TEST_F(Tweens, SwitchedOffObjectsKeepTweeningUnlessLinkedToPause) {
  GameObject* box = GameObject::Create("Box", nullptr);
  float keeps = 0, holds = 0;
  tweens.FromTo(0, 1, 0.4, [&](float v) { keeps = v; }).SetEase(Ease::Linear).SetLink(box, LinkMode::KillOnDestroy);
  // PauseWhileInactive stops the tween's clock while the box is off: it stays at 0.25 and later
  // goes on to 0.5, without catching up with the other one.
  tweens.FromTo(0, 1, 0.4, [&](float v) { holds = v; }).SetEase(Ease::Linear).SetLink(box, LinkMode::PauseWhileInactive);
  Frames(1);
  box->SetActive(false);
  Frames(2);
  EXPECT_FLOAT_EQ(keeps, 0.75f);
  EXPECT_FLOAT_EQ(holds, 0.25f);
  box->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(holds, 0.5f);
}

TEST_F(Tweens, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  tweens.DelayedCall(0.25, [&] { ++calls; });
  // 0.25 s falls between the second frame, at 0.2 s, and the third, at 0.3 s, so the call comes in
  // the third.
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, BadInputIsLoggedAndHarmless) {
  engine::Log::SetEcho(false);
  float value = 0;
  // Four bad inputs follow: a negative duration, zero loops, a delay that is not a number and a
  // missing setter. Each has to be logged, hence at least 4 warnings below.
  Tween t = tweens.FromTo(0, 1, -2, [&](float v) { value = v; });  // becomes 0 s
  t.SetLoops(0, LoopType::Restart).SetDelay(std::nan(""));
  Tween silent = tweens.FromTo(0, 1, 1, nullptr);
  Frames(1);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(t.IsActive());
  // Without a setter the tween still runs out its 1 s.
  EXPECT_TRUE(silent.IsActive());
  const size_t warned = warnings.size();
  EXPECT_GE(warned, 4u);
  t.SetEase(Ease::InQuad);  // on a finished tween: a warning, nothing else
  EXPECT_EQ(warnings.size(), warned + 1);
  t.Kill(true);  // silent no-ops
  t.Pause();
  // A handle that was never given a tween behaves like a finished one: it is not active, and
  // killing it does nothing and logs nothing.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill(false);
  EXPECT_EQ(warnings.size(), warned + 1);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace tween
