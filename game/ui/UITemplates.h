#pragma once
// Registers the level scene's UI templates with the engine: "UI/Internal_UIRoot" (the panel
// root with its three layers) and the panel templates it makes its panels from. Start-up calls
// it once, before the level scene loads; calling it again replaces the same factories.
namespace engine {
class Engine;
}

namespace trilane {

class UIPanelRegistry;

// Registers every panel of the game (GamePanels: each header under game/ui declaring a panel's
// description) in `registry`, in the order the root makes them; false when the registry refuses
// any (each refusal is logged), so a clashing class, slot or leave rank shows in a test.
bool RegisterGamePanels(UIPanelRegistry& registry);

void RegisterUITemplates(engine::Engine& engine);

}  // namespace trilane
