#pragma once
// Registers the game's scenes with the engine by name and build index. The boot scene is 0.
namespace engine {
class Engine;
}

namespace trilane {

inline constexpr const char* kBootSceneName = "Boot";
// The level scene every song plays in (the level table's "scene").
inline constexpr const char* kLevelSceneName = "Game";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace trilane
