#pragma once
// One panel of the game as the build found it: the build writes the game's panel list
// (GamePanelList, made from every header under game/ui that declares a panel's `kDescription`),
// so a panel joins the game by its class, its description and its layout file alone. What the
// list gives the rest of the screens: the class for the registry, the description, and how to
// make the panel's template object.
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/ui/UIFactory.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UIPanelDescription.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

struct GamePanel {
  std::type_index type;
  const UIPanelDescription* description;
  // The panel's template: an object named after its class covering `parent`, carrying the panel,
  // which builds itself.
  engine::GameObject* (*make)(engine::GameObject* parent);
  // The header that declares it, for log lines.
  const char* header;

  template <typename Panel>
  static GamePanel Of(const char* header) {
    static_assert(std::is_base_of_v<UIPanel, Panel>, "a header declaring kDescription declares a UIPanel");
    static_assert(std::is_same_v<decltype(Panel::kDescription), const UIPanelDescription>,
                  "a panel's kDescription is its own UIPanelDescription");
    return {typeid(Panel), &Panel::kDescription, &Make<Panel>, header};
  }

 private:
  template <typename Panel>
  static engine::GameObject* Make(engine::GameObject* parent) {
    engine::GameObject* object = UIFactory::Fill(Panel::kDescription.typeName, parent, 0);
    object->AddComponent<Panel>()->Build();
    return object;
  }
};

// Every panel the build found, in the order of their headers' paths (generated).
std::vector<GamePanel> GamePanelList();

// The game's panels in the order the root registers, describes and makes them: by the
// descriptions' `order`, the panels giving none (0) after the rest, ties by slot.
std::vector<GamePanel> GamePanels();

}  // namespace trilane
