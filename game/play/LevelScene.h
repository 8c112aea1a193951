#pragma once
// Builds the play side of the level scene: its camera, the level runner and everything a song
// plays on. The screens over it are start-up's to add (BuildLevelSceneWithScreens).
namespace engine {
class Scene;
}

namespace trilane {

void BuildLevelScene(engine::Scene& scene);

}  // namespace trilane
