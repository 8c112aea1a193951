/*
 * These tests cover three small components on the headless canvas rig: one switches a renderer by
 * its target's position, one drifts its object along a direction, and one reports a press. Where
 * the moment of a change matters, a frame is split into its beginning and its end.
 */
#include <gtest/gtest.h>

#include "game/ui/UIFactory.h"
#include "game/ui/framework/ActiveThisIfNeed.h"
#include "game/ui/framework/Move.h"
#include "game/ui/framework/TouchDown.h"
#include "platform/engine/render/Renderer.h"
#include "tests/game/ui/framework/FrameworkTestRig.h"

namespace trilane::test {
namespace {

// Draws nothing; the test needs only a renderer whose enabled flag can be read.
struct SilentRenderer : engine::Renderer {
  void Render(engine::DrawList&, const engine::Camera&) override {}
};

using SmallBehavioursTest = FrameworkTest;

TEST_F(SmallBehavioursTest, ActiveThisIfNeedShowsTheRendererOnlyWhileItsTargetIsAtTheOrigin) {
  engine::GameObject* effect = engine::GameObject::Create("effect", nullptr);
  engine::GameObject* target = engine::GameObject::Create("target", effect);
  target->transform.localPosition = {0, 0, 4};
  auto* render = effect->AddComponent<SilentRenderer>();
  auto* watcher = effect->AddComponent<ActiveThisIfNeed>();
  watcher->target = &target->transform;
  watcher->render = render;
  Frames(1);
  EXPECT_FALSE(render->enabled());

  target->transform.localPosition = engine::Vector3::zero();
  engine_->BeginFrame(kFrame);
  EXPECT_FALSE(render->enabled());  // not yet: at the end of the frame
  engine_->EndFrame();
  EXPECT_TRUE(render->enabled());

  // A thousandth of a unit is enough to count as away from the origin. Hiding happens in the first
  // half of the frame, while showing above waited for the second.
  target->transform.localPosition = {0, 0.001f, 0};
  engine_->BeginFrame(kFrame);
  EXPECT_FALSE(render->enabled());  // at once
  engine_->EndFrame();

  // Without a target the renderer keeps its last state, so going back to the origin no longer
  // shows it.
  watcher->target = nullptr;
  target->transform.localPosition = engine::Vector3::zero();
  Frames(2);
  EXPECT_FALSE(render->enabled());
}

TEST_F(SmallBehavioursTest, MoveDriftsAlongItsDirectionAndResetsToWhereItStarted) {
  engine::GameObject* o = engine::GameObject::Create("cloud", nullptr);
  o->transform.localPosition = {1, 2, 3};
  Move* move = o->AddComponent<Move>();
  move->dir = {3, 0, 4};
  move->speed = 10;
  // The direction has length 5 and only its heading counts: (0.6, 0, 0.8) at speed 10 for one
  // second adds (6, 0, 8) to (1, 2, 3).
  Frames(64);  // one second
  EXPECT_NEAR(o->transform.position().x, 7, 1e-3f);
  EXPECT_NEAR(o->transform.position().y, 2, 1e-3f);
  EXPECT_NEAR(o->transform.position().z, 11, 1e-3f);
  move->ResetPos();
  EXPECT_EQ(o->transform.position(), (engine::Vector3{1, 2, 3}));

  // A zero direction has no heading to scale, so the object must stay exactly where it is.
  move->dir = engine::Vector3::zero();
  Frames(5);
  EXPECT_EQ(o->transform.position(), (engine::Vector3{1, 2, 3}));
}

TEST_F(SmallBehavioursTest, TouchDownCallsOnThePressNotTheRelease) {
  engine::GameObject* button = UIFactory::At("touchArea", canvasObject_, {0.5f, 0.5f}, {0, 0}, {300, 300});
  UIFactory::AddImage(button, engine::Color::Hex(0xffffff, 1), 0);
  TouchDown* touch = button->AddComponent<TouchDown>();
  int presses = 0;
  touch->OnTouchDown.AddListener([&] { ++presses; });
  Frames(1);
  engine::Vector2 centre = button->GetComponent<engine::RectTransform>()->GetScreenRect().center();
  engine_->input().Push(engine::TouchEvent{0, engine::TouchPhase::Began, centre});
  Frames(1);
  EXPECT_EQ(presses, 1);
  engine_->input().Push(engine::TouchEvent{0, engine::TouchPhase::Ended, centre});
  Frames(1);
  EXPECT_EQ(presses, 1);
  // This point is in the corner of the screen, outside the button at the centre, so the press is
  // not counted.
  engine_->input().Push(engine::TouchEvent{0, engine::TouchPhase::Began, {5, 5}});
  Frames(1);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace trilane::test
