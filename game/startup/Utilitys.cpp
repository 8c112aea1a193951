#include "game/startup/Utilitys.h"

#include "game/services/AndroidNotificationSender.h"
#include "game/startup/SwitchSceneUtility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void Utilitys::Init() {
  InitLoadScene();
  InitNotification();
}

void Utilitys::InitLoadScene() {
  // In the boot scene, which is never unloaded, so the switcher survives every travel.
  engine::Scene* boot = engine::Engine::Instance()->scenes().GetSceneAt(0);
  engine::GameObject* load = boot ? boot->CreateObject("Load") : engine::GameObject::Create("Load", nullptr);
  load->AddComponent<SwitchSceneUtility>();
}

void Utilitys::InitNotification() { AndroidNotificationSender::Init(); }

}  // namespace trilane
