#pragma once
// A headless engine with one scene and a canvas for the UI framework's tests: toggles and
// animated rectangles are built under the canvas and touched the way the backends do (events
// pushed into the input queue, one frame each). Frames are 1/64 s, so frame times add up exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ui/UIFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane::test {

inline constexpr double kFrame = 1.0 / 64;

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine_ = std::make_unique<engine::Engine>(
        engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engine_->scenes().Register("Level", 1, nullptr);
    engine_->scenes().LoadScene("Level");
    canvasObject_ = engine::GameObject::Create("Canvas", nullptr);
    canvasObject_->AddComponent<engine::Canvas>();
  }

  void TearDown() override {
    engine_.reset();
    engine::Log::SetEcho(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }

  // Down on one frame, up on the next, at the centre of `object`'s rectangle.
  void Tap(engine::GameObject* object) {
    engine::Vector2 at = object->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    engine_->input().Push(engine::TouchEvent{0, engine::TouchPhase::Began, at});
    Frames(1);
    engine_->input().Push(engine::TouchEvent{0, engine::TouchPhase::Ended, at});
    Frames(1);
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* canvasObject_ = nullptr;
};

}  // namespace trilane::test
