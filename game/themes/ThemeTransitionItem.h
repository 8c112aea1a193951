#pragma once
// The transition around a theme-change mark, in three parts: the start shows shortly before the
// mark, the continued part plays "HappyTime" from the mark on, and the end part shows before the
// song's end mark instead.
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace trilane {

class ThemeTransitionItem : public engine::Behaviour {
 public:
  engine::GameObject* goStartTransition = nullptr;
  engine::GameObject* goContinuedTransition = nullptr;
  engine::GameObject* goEndTransition = nullptr;
  engine::Animator* startAnimator = nullptr;
  engine::Animator* continuedAnimator = nullptr;
  engine::Animator* endAnimator = nullptr;

  void ShowStartTransition();
  void ShowContinuedTransition();
  void ShowEndTransition();
  void HideAll();
};

}  // namespace trilane
