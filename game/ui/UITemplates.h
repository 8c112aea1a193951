#pragma once
// Registers the level scene's UI templates with the engine: "UI/Internal_UIRoot" (the panel
// root with its three layers) and the panel templates it makes its panels from. Start-up calls
// it once, before the level scene loads; calling it again replaces the same factories.
namespace engine {
class Engine;
}

namespace trilane {

void RegisterUITemplates(engine::Engine& engine);

}  // namespace trilane
