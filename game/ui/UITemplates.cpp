#include "game/ui/UITemplates.h"

#include "game/ui/GamePanel.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

using engine::GameObject;

namespace {
constexpr const char* kRootTemplate = "UI/Internal_UIRoot";
}  // namespace

bool RegisterGamePanels(UIPanelRegistry& registry) {
  bool all = true;
  for (const GamePanel& panel : GamePanels()) all = registry.Add(panel.type, *panel.description) && all;
  return all;
}

void RegisterUITemplates(engine::Engine& engine) {
  const std::vector<GamePanel> panels = GamePanels();
  engine.templates().Register(kRootTemplate, [panels](GameObject* parent) {
    GameObject* object = UIFactory::Fill("InternalUIRootUIPanel", parent, 0);
    auto* root = object->AddComponent<InternalUIRootUIPanel>();
    // Drawn in this order: normal panels, the currency bar over them, small pop-ups on top.
    root->normalUIPanelParent = UIFactory::Fill("normalUIPanelParent", object, 0);
    root->permanentUIPanelParent = UIFactory::Fill("permanentUIPanelParent", object, 0);
    root->notificationUIPanelParent = UIFactory::Fill("notificationUIPanelParent", object, 0);
    for (const GamePanel& panel : panels)
      if (!root->Describe(panel.type, *panel.description))
        engine::Log::Errorf("UITemplates: the registry refuses the panel {0} of {1} (above); it cannot be shown",
                            panel.description->typeName, panel.header);
    return object;
  });
  for (const GamePanel& panel : panels) engine.templates().Register(panel.description->templateName, panel.make);
}

}  // namespace trilane
