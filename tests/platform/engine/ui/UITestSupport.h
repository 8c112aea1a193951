#pragma once
// A headless engine with one scene and a canvas, and helpers to build UI objects and to touch
// the screen the way the backends do (events pushed into the input queue, one frame each).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::uitest {

inline constexpr double kFrame = 1.0 / 60;

struct UIFixture : ::testing::Test {
  UIFixture() {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    canvasObject = GameObject::Create("Canvas", nullptr);
    canvas = canvasObject->AddComponent<Canvas>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }

  // A child with a rectangle: anchors, pivot, anchored position and size in canvas units.
  GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                   Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvasObject);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
  }
  // A centred box of `size` at `position` from the parent's centre, with an image.
  GameObject* Box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* o = Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    o->AddComponent<Image>();
    return o;
  }

  void Push(int finger, TouchPhase phase, Vector2 at) { engine.input().Push(TouchEvent{finger, phase, at}); }
  // Down on one frame, up on the next.
  void Tap(Vector2 at) {
    Push(0, TouchPhase::Began, at);
    Frames(1);
    Push(0, TouchPhase::Ended, at);
    Frames(1);
  }
  // Down, then `steps` moves along a straight line (one a frame), then up at the end.
  void Drag(int finger, Vector2 from, Vector2 to, int steps) {
    Push(finger, TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Push(finger, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    Push(finger, TouchPhase::Ended, to);
    Frames(1);
  }
  static Vector2 Centre(GameObject* o) { return o->GetComponent<RectTransform>()->GetScreenRect().center(); }

  Engine engine{EngineConfig{540, 960, 7, std::nullopt}};
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace engine::uitest
