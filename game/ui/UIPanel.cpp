/*
 * Answers questions about a panel from its live object and its description, and passes layout
 * building on to UILayoutBuilder.
 */
#include "game/ui/UIPanel.h"

#include "game/ui/UILayoutBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIQueries.h"

namespace trilane {

bool UIPanel::IsPanelShown() const {
  const engine::GameObject* object = gameObject();
  return object && !object->isDestroyed() && object->activeInHierarchy();
}

engine::GameObject* UIPanel::AutoPressTarget() const {
  // Also covers a null gameObject(), which the loop dereferences.
  if (!IsPanelShown()) return nullptr;
  // List order is priority: with "a" then "b", b is returned only while a is missing or not
  // visible.
  for (const std::string& name : description().autoPress) {
    engine::GameObject* object = gameObject()->FindDescendant(name);
    if (object && engine::IsVisibleOnScreen(object)) return object;
  }
  return nullptr;
}

bool UIPanel::BuildLayout(UILayoutBinding& binding) { return BuildLayout(gameObject(), binding); }

bool UIPanel::BuildLayout(engine::GameObject* root, UILayoutBinding& binding) {
  const UIPanelDescription& d = description();
  // Caught here because the builder receives only the layout name, not the panel's type to log.
  if (d.layout.empty()) {
    engine::Log::Errorf("{0}: its description names no layout file", d.typeName);
    return false;
  }
  return UILayoutBuilder::Build(d.layout, root, binding);
}

}  // namespace trilane
