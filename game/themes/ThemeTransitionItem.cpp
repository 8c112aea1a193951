/*
 * Switches the three parts on and off, each step hiding those of the earlier stages; parts and
 * animators left null are skipped.
 */
#include "game/themes/ThemeTransitionItem.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"

namespace trilane {

namespace {
void Set(engine::GameObject* part, bool on) {
  if (part) part->SetActive(on);
}
}  // namespace

void ThemeTransitionItem::ShowStartTransition() {
  Set(goStartTransition, true);
  // A missing state only skips the animation; the part is shown all the same.
  if (startAnimator && startAnimator->HasState("Start")) startAnimator->Play("Start");
}

void ThemeTransitionItem::ShowContinuedTransition() {
  Set(goStartTransition, false);
  Set(goContinuedTransition, true);
  if (continuedAnimator) continuedAnimator->Play("HappyTime");
}

void ThemeTransitionItem::ShowEndTransition() {
  // Both are hidden because either may still be on when the end begins.
  Set(goStartTransition, false);
  Set(goContinuedTransition, false);
  Set(goEndTransition, true);
  if (endAnimator && endAnimator->HasState("End")) endAnimator->Play("End");
}

void ThemeTransitionItem::HideAll() {
  Set(goStartTransition, false);
  Set(goContinuedTransition, false);
  Set(goEndTransition, false);
}

}  // namespace trilane
