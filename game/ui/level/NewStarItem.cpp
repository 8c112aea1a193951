/*
 * Builds one milestone icon and gives its animator three states, then switches between them on
 * request. Create takes the look from the score strip's layout, adds the component and the
 * animator and records the clips; Show, Hide and Resident only choose which clip plays. Whether
 * the icon is lit is read back from the animator's current state, so there is no separate flag to
 * keep in step.
 */
#include "game/ui/level/NewStarItem.h"

#include <string>

#include "game/ui/UILayoutBuilder.h"
#include "game/ui/level/MilestoneLook.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;

NewStarItem* NewStarItem::Create(Kind kind, engine::GameObject* parent) {
  // A diamond: a rounded square turned by 45 degrees, a dark socket under the lit gem.
  UILayoutBinding none;
  engine::GameObject* icon =
      UILayoutBuilder::BuildPart(ProgressScoreUIPanel::kLayout, MilestoneObjectName(kind), parent, none);
  // When the layout yields no such part, a bare object with a RectTransform takes its place, so
  // the strip can still position the icon and list it.
  if (!icon) {
    icon = engine::GameObject::Create(MilestoneObjectName(kind), parent);
    engine::RectTransform::Require(icon);
  }

  auto* item = icon->AddComponent<NewStarItem>();
  item->kind = kind;
  auto* animator = icon->AddComponent<engine::Animator>();
  animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  animator->keepStateOnDisable = true;

  // Normal sets the scale as well as the gem's alpha, so an icon dimmed in the middle of a pop or
  // pulse returns to size 1.
  AnimationClip normal;
  normal.Add("socket/inner/gem", AnimatedProperty::ColorA, HoldCurve(0.22f))
      .Add("", AnimatedProperty::LocalScaleX, HoldCurve(1))
      .Add("", AnimatedProperty::LocalScaleY, HoldCurve(1));
  animator->AddState("Normal", normal);

  // The icon starts at 1.7 times its size, dips to 0.9 at 0.18 s and settles at 1 at 0.32 s, while
  // the gem's alpha climbs from 0.4 to 1 in the first 0.15 s.
  AnimationClip pop;
  AnimationCurve popScale = AnimationCurve::Through({{0, 1.7f}, {0.18f, 0.9f}, {0.32f, 1}},
                                                    AnimationCurve::Interpolation::Smooth);
  pop.Add("socket/inner/gem", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 0.4f, 0.15f, 1))
      .Add("", AnimatedProperty::LocalScaleX, popScale)
      .Add("", AnimatedProperty::LocalScaleY, popScale);
  animator->AddState("StarBG", pop);

  AnimationClip loop;
  loop.loop = true;
  // The pulse begins and ends at scale 1, so the 1.2 s loop repeats without a jump.
  AnimationCurve pulse =
      AnimationCurve::Through({{0, 1}, {0.6f, 1.1f}, {1.2f, 1}}, AnimationCurve::Interpolation::Smooth);
  loop.Add("socket/inner/gem", AnimatedProperty::ColorA, HoldCurve(1))
      .Add("", AnimatedProperty::LocalScaleX, pulse)
      .Add("", AnimatedProperty::LocalScaleY, pulse);
  animator->AddState("StarBG_Loop", loop);

  item->goStarAnimator = animator;
  return item;
}

// A request made while the icon is inactive in the hierarchy is dropped, not remembered, so the
// strip must be switched on before any state is chosen. Hide and Resident follow the same rule.
void NewStarItem::Show() {
  if (goStarAnimator && goStarAnimator->gameObject()->activeInHierarchy()) goStarAnimator->Play("StarBG");
}

void NewStarItem::Hide() {
  if (goStarAnimator && gameObject()->activeInHierarchy()) goStarAnimator->Play("Normal");
}

void NewStarItem::Resident() {
  if (goStarAnimator && gameObject()->activeInHierarchy()) goStarAnimator->Play("StarBG_Loop");
}

// Destroys the whole object and not just this component; the holder of the pointer must drop it,
// as ProgressScoreUIPanel does by clearing its list.
void NewStarItem::Disable() { engine::GameObject::Destroy(gameObject()); }

bool NewStarItem::isLit() const {
  if (!goStarAnimator) return false;
  const std::string& s = goStarAnimator->currentState();
  return s == "StarBG" || s == "StarBG_Loop";
}

}  // namespace trilane
