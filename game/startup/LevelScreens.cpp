#include "game/startup/LevelScreens.h"

#include "game/play/RhythmGameController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void LevelScreens::Follow(RhythmGameController* runner) {
  runner_ = runner;
  if (!runner) {
    opening_.Cancel();
    reset_.Cancel();
    return;
  }
  opening_ = runner->passOpening.Connect([this] { MakeRoot(); });
  reset_ = runner->passReset.Connect([this](int hearts) { ResetHud(hearts); });
}

void LevelScreens::MakeRoot() {
  if (InternalUIRootUIPanel::Instance()) return;
  engine::GameObject* made = engine::Engine::Instance()->templates().Instantiate("UI/Internal_UIRoot", gameObject());
  InternalUIRootUIPanel* root = made ? made->GetComponent<InternalUIRootUIPanel>() : nullptr;
  if (!root) {
    engine::Log::Error("LevelScreens: UI/Internal_UIRoot made no panel root; playing without panels");
    return;
  }
  root->Init(runner_);
}

void LevelScreens::ResetHud(int hearts) {
  InternalUIController* hud = InternalUIRootUIPanel::CurrentHud();
  if (!hud) return;
  hud->Init(runner_);
  hud->HPInit(hearts, false);
}

}  // namespace trilane
