/*
 * These tests cover the component that moves, scales or fades a panel over a set time. Play takes
 * an end action, a mode (0 runs towards the final pose, 1 runs back) and an editor flag; frames
 * then drive the run, and a last step sets the exact end value and calls the action. The play mode
 * decides which directions are animated, and a direction that is not still calls its action at
 * once. Most tests run a known number of frames, then compare the pose and the count of actions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UIFactory.h"
#include "game/ui/framework/UIAnimation.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/game/ui/framework/FrameworkTestRig.h"

namespace trilane::test {
namespace {

// Used only to label failures. The return after the switch covers a value outside the enum.
const char* Name(PlayMode m) {
  switch (m) {
    case PlayMode::Once: return "Once";
    case PlayMode::PingPong: return "PingPong";
    case PlayMode::StartPlay: return "StartPlay";
    case PlayMode::EndPlay: return "EndPlay";
  }
  return "?";
}

class UIAnimationTest : public FrameworkTest {
 protected:
  // A panel whose animation moves it between two positions that floats cannot reach by steps.
  UIAnimation* MakeAnimation(AnimatonModeEnum mode, PlayMode playMode) {
    // Each call replaces the panel and rectangle that Pos() and Scale() read, so a test can follow
    // only the latest animation.
    panel_ = UIFactory::At("panel", canvasObject_, {0.5f, 0.5f}, {0, 0}, {400, 300});
    rect_ = panel_->GetComponent<engine::RectTransform>();
    UIAnimation* a = panel_->AddComponent<UIAnimation>();
    a->animationMode = mode;
    a->playMode = playMode;
    a->targetRect = rect_;
    // The time is deliberately no whole number of frames: the last tick passes the end, so the run
    // has to stop at its end pose and not beyond it.
    a->time = 0.1f;  // 6.4 frames
    a->originPos = {-333.3f, 17.7f};
    a->finalPos = {41.9f, -777.7f};
    a->originSize = {0.3f, 0.7f};
    a->finalSize = {1.1f, 0.9f};
    a->targetAplha = 0.35f;
    return a;
  }
  std::function<void()> Count() {
    return [this] { ++actions_; };
  }
  engine::Vector2 Pos() const { return rect_->anchoredPosition(); }
  engine::Vector3 Scale() const { return panel_->transform.localScale; }

  engine::GameObject* panel_ = nullptr;
  engine::RectTransform* rect_ = nullptr;
  int actions_ = 0;
};

TEST_F(UIAnimationTest, MoveRunsTheWayItsPlayModeSaysAndLandsOnItsEndExactly) {
  struct Case {
    PlayMode playMode;
    int mode;
    bool animates;
    bool fromOrigin;  // where it starts (animating) or stays (not animating): origin or final
  };
  // Once and StartPlay animate only mode 0, EndPlay only mode 1, and PingPong both. In the three
  // rows that do not animate, the panel stays at finalPos, where its start left it.
  const std::vector<Case> cases{
      {PlayMode::Once, 0, true, true},        {PlayMode::Once, 1, false, false},
      {PlayMode::PingPong, 0, true, true},    {PlayMode::PingPong, 1, true, false},
      {PlayMode::StartPlay, 0, true, true},   {PlayMode::StartPlay, 1, false, false},
      {PlayMode::EndPlay, 0, false, false},   {PlayMode::EndPlay, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.playMode)) + " mode " + std::to_string(c.mode));
    UIAnimation* a = MakeAnimation(AnimatonModeEnum::Move, c.playMode);
    Frames(1);
    EXPECT_EQ(Pos(), a->finalPos);  // where a Move animation starts out
    actions_ = 0;
    a->Play(Count(), c.mode, false);
    engine::Vector2 start = c.fromOrigin ? a->originPos : a->finalPos;
    engine::Vector2 end = c.fromOrigin ? a->finalPos : a->originPos;
    EXPECT_EQ(Pos(), start);
    if (!c.animates) {
      EXPECT_EQ(actions_, 1);
      EXPECT_FALSE(a->isPlaying());
    } else {
      EXPECT_EQ(actions_, 0);
      Frames(3);  // 3/6.4 of the way
      // Three frames are 0.046875 s of 0.1 s, a share of 0.46875. Going from x = -333.3 to 41.9
      // that gives -333.3 + 375.2 * 0.46875, about -157.4.
      engine::Vector2 expected = start + (end - start) * (3.0f / 6.4f);
      EXPECT_NEAR(Pos().x, expected.x, 0.01f);
      EXPECT_NEAR(Pos().y, expected.y, 0.01f);
      Frames(5);  // ticks end on the 7th frame, the end step comes on the next
      // Compared exactly, which holds only because the end step assigns the end position instead
      // of relying on the sum of the ticks.
      EXPECT_EQ(Pos(), end);
      EXPECT_EQ(actions_, 1);
      EXPECT_FALSE(a->isPlaying());
    }
    // Further frames after the end must not call the action a second time.
    Frames(10);
    EXPECT_EQ(actions_, 1);
    // The old panel is removed, with a frame to carry it out, before the next case builds its own.
    engine::GameObject::Destroy(panel_);
    Frames(1);
  }
}

TEST_F(UIAnimationTest, ScaleDoesNotJumpBeforeARunBackAndSkipsTheShowOfAnEndPlay) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Scale, PlayMode::PingPong);
  Frames(1);
  a->Play(Count(), 1, false);
  // The panel stands at 1, which is neither of its two sizes. A run back starts from the present
  // scale, whereas a Move run back starts from finalPos.
  EXPECT_EQ(Scale(), engine::Vector3::one());  // no jump
  Frames(8);
  // The sizes have two parts only, so a run leaves z at 0.
  EXPECT_EQ(Scale(), (engine::Vector3{0.3f, 0.7f, 0}));
  EXPECT_EQ(actions_, 1);

  a->Play(Count(), 0, false);
  EXPECT_EQ(Scale(), (engine::Vector3{0.3f, 0.7f, 0}));
  Frames(8);
  EXPECT_EQ(Scale(), (engine::Vector3{1.1f, 0.9f, 0}));
  EXPECT_EQ(actions_, 2);

  a->playMode = PlayMode::EndPlay;
  // A scale that belongs to neither end makes it plain that the two runs below leave it alone and
  // only call their actions.
  panel_->transform.localScale = engine::Vector3::one();
  a->Play(Count(), 0, false);
  EXPECT_EQ(actions_, 3);
  EXPECT_EQ(Scale(), engine::Vector3::one());
  a->playMode = PlayMode::Once;
  a->Play(Count(), 1, false);
  EXPECT_EQ(actions_, 4);
  EXPECT_EQ(Scale(), engine::Vector3::one());
}

TEST_F(UIAnimationTest, AlphaFadesOnTheTargetsCanvasGroup) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Alpha, PlayMode::Once);
  Frames(1);
  // The canvas group is not there from the start; the first fade adds it to the target.
  EXPECT_EQ(panel_->GetComponent<engine::CanvasGroup>(), nullptr);
  a->Play(Count(), 1, false);  // Once, back: gone at once
  auto* group = panel_->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The fade back under Once is not animated and goes straight to 0, not to targetAplha.
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(actions_, 1);

  a->Play(Count(), 0, true);  // a fade ignores isEditor
  Frames(3);
  // The fade in runs from targetAplha to 1, so it starts at 0.35 even though the group stood at 0:
  // after three frames it is 0.35 + 0.65 * 0.46875, about 0.65.
  EXPECT_NEAR(group->alpha, 0.35f + 0.65f * (3.0f / 6.4f), 1e-4f);
  Frames(5);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(actions_, 2);

  a->playMode = PlayMode::PingPong;
  a->Play(Count(), 1, false);
  Frames(8);
  EXPECT_EQ(group->alpha, 0.35f);
  EXPECT_EQ(actions_, 3);

  a->playMode = PlayMode::EndPlay;  // its show fades nothing, but its action still comes
  a->Play(Count(), 0, false);
  EXPECT_EQ(group->alpha, 0.35f);
  EXPECT_EQ(actions_, 4);
}

TEST_F(UIAnimationTest, DelayHoldsTheStartPoseAndACurveShapesTheProgress) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Move, PlayMode::PingPong);
  a->delayTime = 0.0625f;  // 4 frames
  a->time = 0.125f;        // 8 frames
  a->isCurve = true;
  a->curve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);  // twice as fast, then held
  Frames(1);
  // This position is neither end, so the check after Play shows that the start pose is set at once
  // and not when the delay is over.
  rect_->SetAnchoredPosition({5, 5});
  a->Play(Count(), 0, false);
  EXPECT_EQ(Pos(), a->originPos);
  Frames(3);
  EXPECT_EQ(Pos(), a->originPos);
  Frames(1);  // the delay's last frame also brings the first tick
  EXPECT_NEAR(Pos().x, -333.3f + (41.9f + 333.3f) * 0.25f, 0.01f);  // 1/8 of the time, 1/4 of the way
  Frames(3);
  EXPECT_EQ(Pos(), a->finalPos);  // half the time: the curve is at 1
  // The curve has brought the panel to its end early, but the action waits until the full time is
  // over.
  EXPECT_EQ(actions_, 0);
  // Four ticks are left of the eight, and the fifth frame brings the end step with the action.
  Frames(5);
  EXPECT_EQ(actions_, 1);

  struct Case {
    bool isCurve;
    float time, elapsed, progress;
  };
  // Without a curve the progress is elapsed / time, held at 1 once the time is over. A time of 0
  // counts as finished, so nothing is divided by it. With the curve, a quarter of the time gives
  // 0.5, and past its last key it stays at 1.
  for (const Case& c : std::vector<Case>{{false, 0.5f, 0.25f, 0.5f},
                                         {false, 0.5f, 0.75f, 1},
                                         {false, 0, 0, 1},
                                         {true, 1, 0.25f, 0.5f},
                                         {true, 1, 2, 1}}) {
    a->isCurve = c.isCurve;
    a->time = c.time;
    EXPECT_FLOAT_EQ(a->Progress(c.elapsed), c.progress) << c.isCurve << " " << c.time << " " << c.elapsed;
  }
}

TEST_F(UIAnimationTest, StopAndResumeSetPosesAndAReplacedRunLosesItsAction) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Move, PlayMode::PingPong);
  Frames(1);
  a->Play(Count(), 0, false);
  Frames(2);
  a->Stop();
  // Stopping goes straight to the shown pose, not back to the start, and the run's action is
  // dropped.
  EXPECT_EQ(Pos(), a->finalPos);
  EXPECT_FALSE(a->isPlaying());
  Frames(10);
  EXPECT_EQ(actions_, 0);
  EXPECT_EQ(Pos(), a->finalPos);

  // Resume sets the pose from which that mode would start and runs nothing: origin for 0, final
  // for 1.
  a->Resume(0);
  EXPECT_EQ(Pos(), a->originPos);
  a->Resume(1);
  EXPECT_EQ(Pos(), a->finalPos);

  int first = 0;
  a->Play([&] { ++first; }, 0, false);
  Frames(2);
  a->Play(Count(), 1, false);  // the hide replaces the show
  Frames(10);
  // Starting a new run discards the old one together with its action, so only the second counter
  // moves.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(actions_, 1);
  EXPECT_EQ(Pos(), a->originPos);

  a->animationMode = AnimatonModeEnum::Alpha;
  a->Stop();
  // No fade has run on this panel, so the group read here has to be added by Stop itself.
  EXPECT_EQ(panel_->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  a->Resume(0);
  EXPECT_EQ(panel_->GetComponent<engine::CanvasGroup>()->alpha, 0.35f);
}

TEST_F(UIAnimationTest, RunsThatCannotAnimateStillCallTheirAction) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Nothing, PlayMode::PingPong);
  Frames(1);
  for (AnimatonModeEnum mode : {AnimatonModeEnum::Nothing, AnimatonModeEnum::Rotation}) {
    a->animationMode = mode;
    a->Play(Count(), 1, false);
  }
  a->animationMode = AnimatonModeEnum::Move;
  a->targetRect = nullptr;
  a->Play(Count(), 0, false);
  // Two modes without an animation and one Move without a target make three runs, and each has
  // called its action.
  EXPECT_EQ(actions_, 3);

  // Played while hidden: nothing would tick, so it ends on its end pose at once.
  a->targetRect = rect_;
  panel_->SetActive(false);
  a->Play(Count(), 0, false);
  EXPECT_EQ(actions_, 4);
  EXPECT_EQ(Pos(), a->finalPos);

  // Hidden in the middle of a run: it stops there, as every timed step does.
  panel_->SetActive(true);
  a->Play(Count(), 1, false);
  // The run is cut off after two frames. Showing the panel again does not take it up, and its
  // action is lost, so the count stays at 4.
  Frames(2);
  panel_->SetActive(false);
  panel_->SetActive(true);
  Frames(10);
  EXPECT_EQ(actions_, 4);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(UIAnimationTest, EditorPlayPreparesTheStepsForTheCallerToDrive) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Move, PlayMode::Once);
  Frames(1);
  a->Play(Count(), 0, true);
  EXPECT_EQ(Pos(), a->originPos);
  // With the editor flag set, Play only sets the start pose and fills the two callbacks; frames do
  // not move the panel.
  Frames(10);
  EXPECT_EQ(Pos(), a->originPos);
  ASSERT_TRUE(a->onPlayEvent && a->onPlayEnd);
  // The first argument is elapsed time, not a share: 0.05 s of 0.1 s is half the way.
  a->onPlayEvent(0.05f, 0);
  EXPECT_NEAR(Pos().x, (-333.3f + 41.9f) / 2, 0.01f);
  a->onPlayEnd();
  EXPECT_EQ(Pos(), a->finalPos);
  EXPECT_EQ(actions_, 1);
}

TEST_F(UIAnimationTest, APlayBeforeStartKeepsItsPoseAndUnscaledRunsGoOnDuringAPause) {
  UIAnimation* a = MakeAnimation(AnimatonModeEnum::Move, PlayMode::Once);
  a->timeMode = engine::TimeMode::Unscaled;
  a->Play(Count(), 0, false);  // on the frame it was made, before its Start
  // Scaled time now stands still, so only a run on unscaled time can get any further.
  engine::Time::SetTimeScale(0);
  Frames(1);
  // The start normally puts a Move panel at finalPos; here a run is already under way and must not
  // be overwritten by it.
  EXPECT_NE(Pos(), a->finalPos);
  Frames(8);
  EXPECT_EQ(Pos(), a->finalPos);
  EXPECT_EQ(actions_, 1);
}

}  // namespace
}  // namespace trilane::test
