/*
 * Connects the level runner's signals to the panels, so that play code needs no knowledge of the
 * screens. Follow subscribes; after that the runner drives everything, from making the panel root
 * to passing on coin taps. Some handlers answer the runner by writing into the object it sent.
 * Each handler copes with missing panels, so play can go on without them.
 */
#include "game/startup/LevelScreens.h"

#include "game/play/RhythmGameController.h"
#include "game/themes/GameThemeController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/GoldAward.h"
#include "game/ui/level/GoldAwardItem.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

// Passing null cancels the five subscriptions; the handlers of passOpening and passReset use this
// object, so the connections are held as its members.
void LevelScreens::Follow(RhythmGameController* runner) {
  runner_ = runner;
  if (!runner) {
    opening_.Cancel();
    reset_.Cancel();
    ready_.Cancel();
    shower_.Cancel();
    coinTapped_.Cancel();
    return;
  }
  opening_ = runner->passOpening.Connect([this] { MakeRoot(); });
  reset_ = runner->passReset.Connect([this](const PassSetUp& setUp) { ResetHud(setUp); });
  ready_ = runner->songReady.Connect(&LevelScreens::SongReady);
  shower_ = runner->coinShowerDue.Connect(&LevelScreens::RunCoinShower);
  coinTapped_ = runner->coinTapped.Connect(&LevelScreens::CoinTapped);
}

void LevelScreens::MakeRoot() {
  // A later pass in the same scene finds the root and keeps it.
  if (InternalUIRootUIPanel::Instance()) return;
  engine::GameObject* made = engine::Engine::Instance()->templates().Instantiate("UI/Internal_UIRoot", gameObject());
  InternalUIRootUIPanel* root = made ? made->GetComponent<InternalUIRootUIPanel>() : nullptr;
  if (!root) {
    engine::Log::Error("LevelScreens: UI/Internal_UIRoot made no panel root; playing without panels");
    return;
  }
  root->Init(runner_);
}

// Order matters: the HUD's Init shows the home panel, and the last line then looks for that panel.
void LevelScreens::ResetHud(const PassSetUp& setUp) {
  InternalUIController* hud = InternalUIRootUIPanel::CurrentHud();
  // The theme's grade and streak words hang over the HUD, which they fill.
  if (GameThemeController* theme = GameThemeController::Instance()) theme->goUIParent = hud ? hud->gameObject() : nullptr;
  if (hud) {
    hud->Init(runner_);
    hud->HPInit(setUp.hearts, false);
  }
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  // The answer goes back to the runner through the set-up object: true when a home panel is there
  // to start the pass with Play.
  setUp.awaitsPlay = root && root->GetInternalStartUIPanel();
}

void LevelScreens::SongReady() {
  // The HUD's Init has just shown the home panel for this song; the loaded song brings its theme.
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (InternalStartPlayUIPanel* home = root ? root->GetInternalStartUIPanel() : nullptr) home->InitGameData();
}

// Setting offer.shown tells the runner that the shower was started; with no GoldAward the offer
// stays untouched. An offer without a line keeps the one set when the scene was built.
void LevelScreens::RunCoinShower(const CoinShowerOffer& offer) {
  GoldAward* shower = GoldAward::Instance();
  if (!shower) return;
  if (offer.line) shower->rhythmLine = offer.line;
  shower->Show();
  offer.shown = true;
}

// A null object or one without a GoldAwardItem is ignored.
void LevelScreens::CoinTapped(engine::GameObject* coin) {
  if (GoldAwardItem* item = coin ? coin->GetComponent<GoldAwardItem>() : nullptr) item->Click();
}

}  // namespace trilane
