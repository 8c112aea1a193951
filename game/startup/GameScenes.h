#pragma once
// Registers the game's scenes with the engine by name and build index. The boot scene is 0.
namespace engine {
class Engine;
}

namespace trilane {

inline constexpr const char* kBootSceneName = "Boot";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace trilane
