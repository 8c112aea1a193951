#pragma once
// Children in a grid of equal cells (`cellSize`, `spacing` between cells, canvas units), filled
// from `startCorner` along `startAxis` first. How many columns or rows: a fixed count
// (`constraint` and `constraintCount`), or as many as fit the group's inner size (Flexible).
// The block of used cells is aligned inside the padding by childAlignment. Every child gets the
// cell's size.
// Preferred size: with a fixed column count, the width of those columns and the height of the
// rows the children need; with a fixed row count, the other way round; Flexible asks for a
// square-ish number of columns and as many rows as the present width needs.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

 protected:
  void ComputeTotals(Vector2 selfSize, int axis, LayoutSizes& out) const override;
  void ArrangeChildren(Vector2 selfSize) override;
  void AppendSettings(std::vector<double>& inputs) const override;
  bool UsesChildSizes() const override { return false; }

 private:
  int FittingCount(float size, int axis) const;
  int SafeConstraintCount() const;
  mutable bool warnedCount_ = false;
};

}  // namespace engine
