/*
 * Lays children out in a row or column. ChildSizes turns each child's figures into a minimum,
 * preferred and flexible size, and both ComputeTotals and ArrangeAxis use it, so measuring and
 * placing follow the same rules. Along the main axis sizes add up, while on the other axis the
 * largest child decides.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<double>& inputs) const {
  inputs.insert(inputs.end(), {spacing, childForceExpandWidth ? 1.0 : 0.0, childForceExpandHeight ? 1.0 : 0.0,
                               childControlWidth ? 1.0 : 0.0, childControlHeight ? 1.0 : 0.0});
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const Child& c, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = c.sizes[axis].min;
    preferred = c.sizes[axis].preferred;
    flexible = c.sizes[axis].flexible;
  } else {
    min = preferred = axis == 0 ? c.current.x : c.current.y;
    flexible = 0;
  }
  // Raises a weight of 0 to 1 but leaves a weight of 2 alone.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::ComputeTotals(Vector2 selfSize, int axis, LayoutSizes& out) const {
  // True for the axis the children do not follow: a column (vertical_) on axis 0, or a row on axis
  // 1.
  const bool across = vertical_ != (axis == 1);
  float pad = PaddingOn(axis);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  for (const Child& c : children_) {
    float mn, pr, fl;
    ChildSizes(c, axis, mn, pr, fl);
    if (across) {
      totalMin = std::max(mn + pad, totalMin);
      totalPreferred = std::max(pr + pad, totalPreferred);
      totalFlexible = std::max(fl, totalFlexible);
    } else {
      totalMin += mn + spacing;
      totalPreferred += pr + spacing;
      totalFlexible += fl;
    }
  }
  // The loop added spacing after each child, so the one after the last is taken back.
  if (!across && !children_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  out = {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(Vector2 selfSize, int axis) {
  const float size = axis == 0 ? selfSize.x : selfSize.y;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool across = vertical_ != (axis == 1);
  const float align = AlignmentOn(axis);
  if (across) {
    float inner = size - PaddingOn(axis);
    for (const Child& c : children_) {
      float mn, pr, fl;
      ChildSizes(c, axis, mn, pr, fl);
      // With size 200 and inner 180, a flexible child gets 180 and an inflexible one preferring
      // 120 gets 120. The minimum wins even when it exceeds the inner size.
      float required = std::max(mn, std::min(inner, fl > 0 ? size : pr));
      float start = StartOffset(selfSize, axis, required);
      if (control) {
        c.rect->SetLayoutAxis(axis, start, required);
      } else {
        float own = axis == 0 ? c.current.x : c.current.y;
        c.rect->SetLayoutAxis(axis, start + (required - own) * align, own);
      }
    }
    return;
  }
  LayoutSizes totals;
  ComputeTotals(selfSize, axis, totals);
  float pos = PaddingStart(axis);
  float flexMultiplier = 0;
  // Totals include padding. With size 300, preferred 240 and total weight 3, each unit of weight
  // adds 20.
  float surplus = size - totals.preferred;
  if (surplus > 0) {
    if (totals.flexible == 0)
      pos = StartOffset(selfSize, axis, totals.preferred - PaddingOn(axis));
    else
      flexMultiplier = surplus / totals.flexible;
  }
  float minMaxLerp = 0;
  // Minimum 100, preferred 200 and size 150 give 0.5, so each child lands halfway between its own
  // two sizes. Below the minimum it stays 0 and the children overrun. The test avoids dividing by
  // zero.
  if (totals.min != totals.preferred) minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
  for (const Child& c : children_) {
    float mn, pr, fl;
    ChildSizes(c, axis, mn, pr, fl);
    float cell = Mathf::LerpUnclamped(mn, pr, minMaxLerp) + fl * flexMultiplier;
    if (control) {
      c.rect->SetLayoutAxis(axis, pos, cell);
    } else {
      float own = axis == 0 ? c.current.x : c.current.y;
      // A child that keeps its size is shifted within its cell, and the next position still
      // advances by the whole cell.
      c.rect->SetLayoutAxis(axis, pos + (cell - own) * align, own);
    }
    pos += cell + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(Vector2 selfSize) {
  ArrangeAxis(selfSize, 0);
  ArrangeAxis(selfSize, 1);
}

}  // namespace engine
