/*
 * Decides when a group's children must be placed again and gathers what the derived group needs
 * for it. Arrange collects the children, flattens everything the placement depends on into a list
 * of numbers, and calls ArrangeChildren when that list differs from the one kept after the last
 * arrangement. CalculateLayoutSizes shares the collecting step but leaves the kept list alone, so
 * measuring does not hold back a later arrangement.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <cstdint>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/LayoutUtility.h"

namespace engine {

void LayoutGroup::Awake() { RectTransform::Require(gameObject()); }

float LayoutGroup::AlignmentOn(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

// Size 200, padding 10 on both sides, required 100 and alignment 0.5 leave a surplus of 80, so the
// run starts at 50. A run that does not fit makes the surplus negative, and any alignment but 0
// then starts it before the padding.
float LayoutGroup::StartOffset(Vector2 selfSize, int axis, float required) const {
  float available = axis == 0 ? selfSize.x : selfSize.y;
  float surplus = available - (required + PaddingOn(axis));
  return PaddingStart(axis) + surplus * AlignmentOn(axis);
}

void LayoutGroup::CollectChildren(Vector2 selfSize) {
  children_.clear();
  const bool sized = UsesChildSizes();
  for (auto& k : gameObject()->children()) {
    GameObject* child = k.get();
    if (!child->activeSelf() || child->isDestroyed() || LayoutUtility::IgnoresLayout(child)) continue;
    Child c;
    c.rect = RectTransform::Require(child);
    if (sized) {
      c.sizes[0] = LayoutUtility::GetSizes(child, 0);
      c.sizes[1] = LayoutUtility::GetSizes(child, 1);
    }
    c.current = c.rect->SizeInParent(selfSize);
    children_.push_back(c);
  }
}

void LayoutGroup::ReadInputs(Vector2 selfSize) {
  inputs_.clear();
  inputs_.push_back(selfSize.x);
  inputs_.push_back(selfSize.y);
  inputs_.insert(inputs_.end(), {padding.left, padding.right, padding.top, padding.bottom});
  inputs_.push_back(static_cast<double>(childAlignment));
  AppendSettings(inputs_);
  for (const Child& c : children_) {
    RectTransform& r = *c.rect;
    // The address stands for the child's identity, so swapping two otherwise equal children still
    // counts as a change.
    inputs_.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(&r)));
    for (const LayoutSizes& s : c.sizes) inputs_.insert(inputs_.end(), {s.min, s.preferred, s.flexible});
    Vector2 ap = r.anchoredPosition();
    inputs_.insert(inputs_.end(), {c.current.x, c.current.y, r.pivot().x, r.pivot().y, ap.x, ap.y, r.anchorMin().x,
                                   r.anchorMin().y, r.anchorMax().x, r.anchorMax().y, r.sizeDelta().x, r.sizeDelta().y});
  }
}

void LayoutGroup::Arrange(RectTransform& self) {
  const Rect& own = self.cachedFrame().rect;
  Vector2 size{own.width, own.height};
  CollectChildren(size);
  ReadInputs(size);
  // After SetDirty the kept list is empty and cannot match, as inputs_ holds at least the group's
  // own size.
  if (inputs_ == lastInputs_) return;
  ArrangeChildren(size);
  // Remember what the arrangement left, so that an unchanged frame arranges nothing.
  for (Child& c : children_) c.current = c.rect->SizeInParent(size);
  ReadInputs(size);
  lastInputs_ = inputs_;
}

bool LayoutGroup::CalculateLayoutSizes(int axis, LayoutSizes& out) {
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return false;
  Rect own = self->rect();
  CollectChildren({own.width, own.height});
  ComputeTotals({own.width, own.height}, axis, out);
  return true;
}

}  // namespace engine
