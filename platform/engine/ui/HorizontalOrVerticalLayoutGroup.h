#pragma once
// A row (horizontal) or column (vertical) of children, `spacing` apart, inside the padding.
// With childControlWidth/Height the group sets the children's sizes on that axis from what they
// ask for (LayoutUtility: between minimum and preferred as space allows, plus a share of the
// space left over by flexible weight); without it, children keep their own sizes. With
// childForceExpandWidth/Height every child counts as flexible on that axis, so the space left
// over is shared among their cells (a child that keeps its size sits in its cell by
// childAlignment). Across the row, a controlled child fills the inner size (or its preferred
// size when it is not flexible); otherwise it is aligned by childAlignment.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void ComputeTotals(Vector2 selfSize, int axis, LayoutSizes& out) const override;
  void ArrangeChildren(Vector2 selfSize) override;
  void AppendSettings(std::vector<double>& inputs) const override;

 private:
  void ChildSizes(const Child& child, int axis, float& min, float& preferred, float& flexible) const;
  void ArrangeAxis(Vector2 selfSize, int axis);
  bool vertical_ = false;
};

}  // namespace engine
