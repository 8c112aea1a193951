#pragma once
// CanvasGroup: alpha and interaction for an object and everything below it. Alphas multiply down
// the tree; `interactable` false makes every selectable below ignore presses (they still catch
// them); `blocksRaycasts` false lets touches pass through everything below to whatever lies
// underneath. `ignoreParentGroups` starts a new chain here, as if no group above existed.
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public UIBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  UIRole uiRole() const override { return UIRole::CanvasGroup; }

  // What the enabled groups on `object` and above it say, up to the first ignoreParentGroups.
  static float EffectiveAlpha(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);
};

}  // namespace engine
