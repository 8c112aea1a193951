#pragma once
// LayoutGroup: the base of the components that place their children (vertical and horizontal
// rows, grids). The canvas calls Arrange while it walks the tree, after the group's own
// rectangle is known and before the children are visited. A group arranges again only when
// something it depends on changed since its last arrangement: its size and settings, the set of
// children taking part, their sizes and the values it set on them (so a child moved by other
// code is put back). Children taking part: active, not waiting to be destroyed, without an
// enabled LayoutElement that ignores layout; a placed child is anchored to the group's upper
// left corner on each axis the group places.
// Padding and all sizes are in canvas units.
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextAnchor.h"
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class LayoutGroup : public UIBehaviour {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  UIRole uiRole() const override { return UIRole::LayoutGroup; }
  void Awake() override;

  void Arrange(RectTransform& self);
  // The sizes of the whole group (padding and children) along the axis.
  bool CalculateLayoutSizes(int axis, LayoutSizes& out) override;
  // Arranges again on the next walk, whatever the inputs say.
  void SetDirty() { lastInputs_.clear(); }

 protected:
  struct Child {
    RectTransform* rect = nullptr;
    LayoutSizes sizes[2];
    Vector2 current;  // the child's present size
  };
  virtual void ComputeTotals(Vector2 selfSize, int axis, LayoutSizes& out) const = 0;
  virtual void ArrangeChildren(Vector2 selfSize) = 0;
  virtual void AppendSettings(std::vector<double>& inputs) const = 0;
  // Whether the children's own sizes matter (a grid gives every child the cell size).
  virtual bool UsesChildSizes() const { return true; }

  float PaddingOn(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
  float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
  // Where a run of `required` units (padding excluded) starts inside the group, by alignment.
  float StartOffset(Vector2 selfSize, int axis, float required) const;
  float AlignmentOn(int axis) const;

  std::vector<Child> children_;

 private:
  void CollectChildren(Vector2 selfSize);
  void ReadInputs(Vector2 selfSize);
  std::vector<double> inputs_;
  std::vector<double> lastInputs_;
};

}  // namespace engine
