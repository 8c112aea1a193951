#include "game/ui/UITemplates.h"

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIFactory.h"
#include "game/ui/common/LoadUI.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewMusicListUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

using engine::GameObject;

namespace {
constexpr const char* kRootTemplate = "UI/Internal_UIRoot";

// Every panel of the game. A panel class names its template, slot and layer in its description;
// listing it here registers its template and describes it to every panel root. The panels that
// hold play come in the order the root has always made them in (death, pause, home, results).
template <typename... Panels>
struct PanelList {
  static void RegisterTemplates(engine::Engine& engine) { (RegisterTemplate<Panels>(engine), ...); }
  // False when any panel is refused (a clashing class, slot or leave rank); the rest still go in.
  static bool Describe(InternalUIRootUIPanel& root) {
    bool all = true;
    ((all = root.Describe<Panels>() && all), ...);
    return all;
  }
  static bool Register(UIPanelRegistry& registry) {
    bool all = true;
    ((all = registry.Register<Panels>() && all), ...);
    return all;
  }

  // A panel's template: an object named after its class, covering its parent, carrying the panel,
  // which builds itself.
  template <typename Panel>
  static void RegisterTemplate(engine::Engine& engine) {
    const UIPanelDescription& d = Panel::kDescription;
    engine.templates().Register(d.templateName, [name = d.typeName](GameObject* parent) {
      GameObject* object = UIFactory::Fill(name, parent, 0);
      object->AddComponent<Panel>()->Build();
      return object;
    });
  }
};

using GamePanels = PanelList<InternalUIController, DeathUIPanel, StopUIPanel, InternalStartPlayUIPanel,
                             SettlementUIPanel, LoadUI, TokensUIPanel, NewMusicListUIPanel>;
}  // namespace

bool RegisterGamePanels(UIPanelRegistry& registry) { return GamePanels::Register(registry); }

void RegisterUITemplates(engine::Engine& engine) {
  engine.templates().Register(kRootTemplate, [](GameObject* parent) {
    GameObject* object = UIFactory::Fill("InternalUIRootUIPanel", parent, 0);
    auto* root = object->AddComponent<InternalUIRootUIPanel>();
    // Drawn in this order: normal panels, the currency bar over them, small pop-ups on top.
    root->normalUIPanelParent = UIFactory::Fill("normalUIPanelParent", object, 0);
    root->permanentUIPanelParent = UIFactory::Fill("permanentUIPanelParent", object, 0);
    root->notificationUIPanelParent = UIFactory::Fill("notificationUIPanelParent", object, 0);
    if (!GamePanels::Describe(*root))
      engine::Log::Error("UITemplates: the panel list has a panel the registry refuses (above); it cannot be shown");
    return object;
  });
  GamePanels::RegisterTemplates(engine);
}

}  // namespace trilane
