// The calls of the level runner into the panels that the run's events do not carry yet: the theme
// stages the HUD keeps. The panel root, the HUD's reset and hearts, the home panel's wait for Play
// and its theme, and the coin shower with its coins follow the run's passOpening, passReset,
// songReady, coinShowerDue and coinTapped (start-up's LevelScreens); the HUD's hiding and fail
// counters follow coinShowerEnded and failReported.
#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/NoteObject.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/themes/GameThemeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/level/InternalUIController.h"

namespace trilane {

namespace {
InternalUIController* Hud() { return InternalUIRootUIPanel::CurrentHud(); }
}  // namespace

int RhythmGameController::HudThemeStageFirst() {
  auto* hud = Hud();
  return hud ? hud->ProGettThemeStageNumber() : 0;
}
int RhythmGameController::HudThemeStageNext() {
  auto* hud = Hud();
  return hud ? hud->GettThemeStageNumber() : 0;
}
void RhythmGameController::HomeResetThemeData() {
  GameThemeController* theme = GameThemeController::Instance();
  GameCacheData* cache = GameCacheData::Instance();
  int n = cache ? cache->PlayerDefaultTheme() : 0;
  if (n == -1 && cache) n = cache->defaultTheme;
  auto* hud = Hud();
  if (theme) theme->DataReduction();
  if (hud) hud->InitThemeStage();
  for (int i = 1; i <= changeThemeNumber + 1; ++i) {
    if (theme) theme->Init(n, (i & 1) != 0);
    if (hud && i <= changeThemeNumber) hud->SettThemeStageNumber(n);
  }
  if (theme) theme->ThemeChange(n, true, true);
}

}  // namespace trilane
