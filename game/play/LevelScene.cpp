#include "game/play/LevelScene.h"

#include "game/play/RhythmGameController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void BuildLevelScene(engine::Scene& scene) {
  engine::GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x05060d, 1);
  scene.CreateObject("RhythmGameController")->AddComponent<RhythmGameController>();
}

}  // namespace trilane
