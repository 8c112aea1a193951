#pragma once
// Builds the level scene: its camera, the level runner and everything a song plays on.
namespace engine {
class Scene;
}

namespace trilane {

void BuildLevelScene(engine::Scene& scene);

}  // namespace trilane
