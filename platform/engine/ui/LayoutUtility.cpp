/*
 * Merges the layout wishes of an object's enabled components into one result per axis. GetSizes
 * finds the first element, group and graphic in one pass, then lets the element's values override
 * what the group or graphic answers. LayoutGroup calls it for its children, and a nested group
 * measures its own children in turn, so the question descends the tree.
 */
#include "platform/engine/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

LayoutSizes LayoutUtility::GetSizes(GameObject* object, int axis) {
  LayoutSizes sizes;
  if (!object) return sizes;
  LayoutElement* element = nullptr;
  UIBehaviour* group = nullptr;
  UIBehaviour* graphic = nullptr;
  for (auto& c : object->components()) {
    if (c->isDestroyed() || !c->enabled()) continue;
    auto* ui = dynamic_cast<UIBehaviour*>(c.get());
    if (!ui) continue;
    switch (ui->uiRole()) {
      case UIRole::LayoutElement:
        if (!element) element = static_cast<LayoutElement*>(ui);
        break;
      case UIRole::LayoutGroup:
        if (!group) group = ui;
        break;
      case UIRole::Graphic:
        if (!graphic) graphic = ui;
        break;
      default:
        break;
    }
  }
  // A group that answers ends the search, even with zeros; the graphic is not asked.
  if (!(group && group->CalculateLayoutSizes(axis, sizes)))
    if (!(graphic && graphic->CalculateLayoutSizes(axis, sizes))) sizes = {};
  if (element) {
    float mn = axis == 0 ? element->minWidth : element->minHeight;
    float pr = axis == 0 ? element->preferredWidth : element->preferredHeight;
    float fl = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
    // Zero counts as set. A minimum of 50 over a picture's preferred 30 raises the preferred size
    // to 50 below.
    if (mn >= 0) sizes.min = mn;
    if (pr >= 0) sizes.preferred = pr;
    if (fl >= 0) sizes.flexible = fl;
  }
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  return sizes;
}

bool LayoutUtility::IgnoresLayout(const GameObject* object) {
  LayoutElement* e = object->GetComponent<LayoutElement>();
  return e && e->enabled() && e->ignoreLayout;
}

}  // namespace engine
