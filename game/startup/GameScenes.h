#pragma once
// Registers the game's scenes with the engine by name and build index. The boot scene is 0.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace trilane {

inline constexpr const char* kBootSceneName = "Boot";
// The level scene every song plays in (the level table's "scene").
inline constexpr const char* kLevelSceneName = "Game";

void RegisterGameScenes(engine::Engine& engine);
// The level scene as the game plays it: the play side (BuildLevelScene), the coin shower over the
// runner's judgment line, and the object tagged "UIRoot" that the panel root is made under.
void BuildLevelSceneWithScreens(engine::Scene& scene);

}  // namespace trilane
