/*
 * Holds the level run while the player chooses between resuming and quitting. Show pauses the run
 * and keeps a copy of the game data, and Hide resumes it. Quitting swaps the first window for a
 * confirmation; a confirmed quit may pass through an interstitial and then ends in Yes. Yes leaves
 * the rest to the run, or without one opens the results from the stored copy.
 */
#include "game/ui/level/StopUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/LevelRun.h"
#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;

const UIPanelDescription StopUIPanel::kDescription = {
    .typeName = "StopUIPanel",
    .slot = 8,
    .order = 3,
    .templateName = "UI/StopUIPanel",
    .layout = "StopUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .holdsPlay = true,
    .banner = "AdPause",
};

void StopUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goStopWindow);
  TRILANE_BIND(binding, resumrButton);
  TRILANE_BIND(binding, quitButton);
  TRILANE_BIND(binding, goPromptWindow);
  TRILANE_BIND(binding, noButton);
  TRILANE_BIND(binding, yesButton);
  BuildLayout(binding);
  if (resumrButton) resumrButton->onClick.AddListener([this] { ResumrButtonCilck(); });
  if (quitButton) quitButton->onClick.AddListener([this] { QuitButtonCilck(); });
  if (noButton) noButton->onClick.AddListener([this] { NoButtonCilck(); });
  if (yesButton) yesButton->onClick.AddListener([this] { YesButtonCilck(); });
  gameObject()->SetActive(false);
}

InternalUIController* StopUIPanel::Hud() const { return InternalUIRootUIPanel::CurrentHud(); }

// Looked up on each use, so the panel keeps no pointer to a run that may have ended meanwhile.
ILevelRun* StopUIPanel::Run() const { return ILevelRun::Current(); }

void StopUIPanel::Show(const GameData& data, bool isForce) {
  gameData = data;
  // Set on every opening, so the button hidden by a forced pause is back at the next ordinary one.
  if (quitButton) quitButton->gameObject()->SetActive(!isForce);
  // A confirmed quit closes the panel without going back to the first window, so each opening has
  // to reset both.
  if (goPromptWindow) goPromptWindow->SetActive(false);
  if (goStopWindow) goStopWindow->SetActive(true);
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  if (ILevelRun* run = Run()) run->Pause();
  if (GameCacheData* cache = GameCacheData::Instance()) cache->ShowBanner(kDescription.banner, cache->PlayerPlayMusicID());
}

void StopUIPanel::Hide() {
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  gameObject()->SetActive(false);
  if (ILevelRun* run = Run()) run->Resume();
}

void StopUIPanel::QuitButtonCilck() {
  if (goStopWindow) goStopWindow->SetActive(false);
  if (goPromptWindow) goPromptWindow->SetActive(true);
}

void StopUIPanel::NoButtonCilck() {
  if (goPromptWindow) goPromptWindow->SetActive(false);
  if (goStopWindow) goStopWindow->SetActive(true);
}

void StopUIPanel::ResumrButtonCilck() { Hide(); }

void StopUIPanel::YesButtonCilck() {
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  // With 0 or 1 completed songs the quit goes through at once; from 2 on the interstitial comes
  // first.
  if (!ads || DeathUIPanel::CompletedSongs() < 2) {
    Yes();
    return;
  }
  // The run ends when the interstitial's flow is over, unless the panel has gone with its scene.
  if (goPromptWindow) goPromptWindow->SetActive(false);
  // The placement follows the test Yes uses for the results: an IfiniteCount of 0 gives "AdBack",
  // 1 or more "AdSettleSuc". The panel object stays active behind the advert, with both windows
  // hidden, until Yes switches it off.
  ads->PlayInsetScreenAdvertising(InterstitialADScene::Stop_Return_Settle,
                                  gameData.IfiniteCount > 0 ? "AdSettleSuc" : "AdBack",
                                  engine::Ref<StopUIPanel>(this).Bind([](StopUIPanel& panel) { panel.Yes(); }));
}

void StopUIPanel::Yes() {
  // Switched off directly and not through Hide, which would resume the run just before it is told
  // to quit.
  gameObject()->SetActive(false);
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->HideBanner();
  AnalyticsUtility::Track_Level_Quit(cache ? cache->PlayerPlayMusicID() : std::string(), 1,
                                     cache ? cache->playLevelType : std::string());
  // The run ends the pass where it stands and goes on to its results or a restart.
  if (ILevelRun* run = Run()) {
    // What follows belongs to the run from here on; falling through could open the results a
    // second time.
    run->Quit();
    return;
  }
  // Without a run the results, if any, are opened here.
  if (gameData.IfiniteCount > 0) {
    // Changes only the panel's own copy, which Show of the results then receives. An IfiniteCount
    // of 1 is enough to get here; with 0 there are no results to open.
    gameData.IsSuccess = true;
    InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
    if (SettlementUIPanel* results = root ? root->GetSettlementUIPanel() : nullptr) {
      results->Show(gameData);
      return;
    }
    engine::Log::Warning("StopUIPanel: no results panel; the song starts over");
  }
  engine::Log::Error("StopUIPanel: no level runner to restart the song");
}

}  // namespace trilane
