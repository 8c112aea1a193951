#include "game/startup/GameScenes.h"

#include "game/startup/TitleCard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"

#ifndef TRILANE_VERSION
#define TRILANE_VERSION "dev"
#endif

namespace trilane {

void RegisterGameScenes(engine::Engine& engine) {
  engine.scenes().Register(kBootSceneName, 0, [](engine::Scene& scene) {
    engine::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 20, 0};
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(0x05060d, 1);
    engine::GameObject* card = scene.CreateObject("TitleCard");
    card->AddComponent<TitleCard>()->version = TRILANE_VERSION;
  });
}

}  // namespace trilane
