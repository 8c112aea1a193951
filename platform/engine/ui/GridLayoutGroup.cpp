/*
 * Measures and places children in a grid of equal cells. ComputeTotals derives each axis's size
 * from the child count and the constraint, while ArrangeChildren finds the column and row counts,
 * aligns the block of cells in use and then positions each child. A Flexible grid's height depends
 * on selfSize.x, so the width must be settled before axis 1 is measured.
 */
#include "platform/engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

namespace {
// Rounds up: 7 children in rows of 3 give (7 + 3 - 1) / 3 = 3 rows. The sum is widened because b
// can be INT_MAX from FittingCount.
int CeilDiv(int a, int b) { return b > 0 ? static_cast<int>((static_cast<long long>(a) + b - 1) / b) : a; }
}  // namespace

void GridLayoutGroup::AppendSettings(std::vector<double>& inputs) const {
  inputs.insert(inputs.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<double>(startCorner),
                               static_cast<double>(startAxis), static_cast<double>(constraint),
                               static_cast<double>(constraintCount)});
}

int GridLayoutGroup::SafeConstraintCount() const {
  if (constraintCount >= 1) return constraintCount;
  if (warnedCount_) return 1;
  warnedCount_ = true;
  Log::Warning(Format("GridLayoutGroup {0}: constraintCount {1} is below 1; using 1", gameObject()->Path(),
                      constraintCount));
  return 1;
}

int GridLayoutGroup::FittingCount(float size, int axis) const {
  float cell = axis == 0 ? cellSize.x : cellSize.y;
  float gap = axis == 0 ? spacing.x : spacing.y;
  // Cells that take up no space fit in any number. Returning here also avoids dividing by zero.
  if (cell + gap <= 0) return INT_MAX;
  // The last cell has no gap after it, so one gap is added to the size: 320 units with cells of
  // 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell that
  // fits exactly.
  return std::max(1, static_cast<int>(std::floor((size - PaddingOn(axis) + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::ComputeTotals(Vector2 selfSize, int axis, LayoutSizes& out) const {
  const int n = static_cast<int>(children_.size());
  if (axis == 0) {
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = SafeConstraintCount();
    } else if (constraint == Constraint::FixedRowCount) {
      minCols = prefCols = CeilDiv(n, SafeConstraintCount());
    } else {
      // Five children give ceil(2.24) = 3 columns, while the minimum stays at one column.
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = PaddingOn(0);
    out.min = pad + (cellSize.x + spacing.x) * static_cast<float>(minCols) - spacing.x;
    out.preferred = std::max(out.min, pad + (cellSize.x + spacing.x) * static_cast<float>(prefCols) - spacing.x);
    out.flexible = 0;
    return;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount)
    rows = CeilDiv(n, SafeConstraintCount());
  else if (constraint == Constraint::FixedRowCount)
    rows = SafeConstraintCount();
  else
    rows = CeilDiv(n, FittingCount(selfSize.x, 0));
  float h = PaddingOn(1) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  out = {h, h, 0};
}

void GridLayoutGroup::ArrangeChildren(Vector2 selfSize) {
  const int n = static_cast<int>(children_.size());
  if (n == 0) return;
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = SafeConstraintCount();
    if (n > cols) rows = CeilDiv(n, cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = SafeConstraintCount();
    if (n > rows) cols = CeilDiv(n, rows);
  } else {
    cols = FittingCount(selfSize.x, 0);
    rows = FittingCount(selfSize.y, 1);
  }
  // Relies on the declaration order of Corner: odd values are on the right, values from 2 up are
  // at the bottom.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, usedX, usedY;
  if (startAxis == StartAxis::Horizontal) {
    perMain = cols;
    // Only cells in use count for alignment: 2 children in 5 columns make a block 2 wide. The
    // early return for n == 0 keeps the clamp bounds valid.
    usedX = std::clamp(cols, 1, n);
    usedY = std::clamp(rows, 1, CeilDiv(n, perMain));
  } else {
    perMain = rows;
    usedY = std::clamp(rows, 1, n);
    usedX = std::clamp(cols, 1, CeilDiv(n, perMain));
  }
  Vector2 required{static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x,
                   static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y};
  Vector2 start{StartOffset(selfSize, 0, required.x), StartOffset(selfSize, 1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == StartAxis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors within the used block: with 3 columns in use, column 0 becomes 2.
    if (cornerX == 1) x = usedX - 1 - x;
    if (cornerY == 1) y = usedY - 1 - y;
    RectTransform* r = children_[static_cast<size_t>(i)].rect;
    r->SetLayoutAxis(0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    r->SetLayoutAxis(1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace engine
