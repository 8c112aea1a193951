/*
 * Resizes an object along each constrained axis to the minimum or preferred size that
 * LayoutUtility reports for it.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Awake() { RectTransform::Require(gameObject()); }

void ContentSizeFitter::Apply(RectTransform& self) {
  const FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    // Measured inside the loop, so the height query runs after any new width is set.
    LayoutSizes s = LayoutUtility::GetSizes(gameObject(), axis);
    self.SetLayoutSize(axis, modes[axis] == FitMode::MinSize ? s.min : s.preferred);
  }
}

}  // namespace engine
