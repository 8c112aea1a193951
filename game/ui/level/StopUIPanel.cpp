#include "game/ui/level/StopUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/LevelRun.h"
#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::TextAnchor;

void StopUIPanel::Build() {
  GameObject* root = gameObject();
  UIFactory::AddImage(root, Color::Hex(palette::kInk, 0.78f), 0);

  goStopWindow = UIFactory::At("goStopWindow", root, {0.5f, 0.5f}, {0, 0}, {860, 720});
  UIFactory::AddImage(goStopWindow, Color::Hex(palette::kPlum, 0.97f), 60);
  UIFactory::AddText(UIFactory::At("pauseTitle", goStopWindow, {0.5f, 1}, {0, -110}, {760, 120}), "PAUSED", 96,
                     Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  resumrButton = UIFactory::AddButton(UIFactory::At("resumrButton", goStopWindow, {0.5f, 0.5f}, {0, 20}, {600, 170}),
                                      Color::Hex(palette::kPink, 1), "RESUME", 72, Color::Hex(0xffffff, 1));
  resumrButton->onClick.AddListener([this] { ResumrButtonCilck(); });
  quitButton = UIFactory::AddButton(UIFactory::At("quitButton", goStopWindow, {0.5f, 0}, {0, 100}, {600, 140}),
                                    Color::Hex(palette::kMuted, 1), "QUIT", 60, Color::Hex(0xffffff, 1));
  quitButton->onClick.AddListener([this] { QuitButtonCilck(); });

  goPromptWindow = UIFactory::At("goPromptWindow", root, {0.5f, 0.5f}, {0, 0}, {860, 620});
  UIFactory::AddImage(goPromptWindow, Color::Hex(palette::kPlum, 0.97f), 60);
  UIFactory::AddText(UIFactory::At("promptText", goPromptWindow, {0.5f, 1}, {0, -150}, {760, 200}),
                     "Quit this song?", 72, Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  noButton = UIFactory::AddButton(UIFactory::At("noButton", goPromptWindow, {0.5f, 0}, {-200, 140}, {340, 150}),
                                  Color::Hex(palette::kMuted, 1), "NO", 64, Color::Hex(0xffffff, 1));
  noButton->onClick.AddListener([this] { NoButtonCilck(); });
  yesButton = UIFactory::AddButton(UIFactory::At("yesButton", goPromptWindow, {0.5f, 0}, {200, 140}, {340, 150}),
                                   Color::Hex(palette::kPink, 1), "YES", 64, Color::Hex(0xffffff, 1));
  yesButton->onClick.AddListener([this] { YesButtonCilck(); });
  goPromptWindow->SetActive(false);
  root->SetActive(false);
}

InternalUIController* StopUIPanel::Hud() const { return InternalUIRootUIPanel::CurrentHud(); }

ILevelRun* StopUIPanel::Run() const { return ILevelRun::Current(); }

void StopUIPanel::Show(const GameData& data, bool isForce) {
  gameData = data;
  if (quitButton) quitButton->gameObject()->SetActive(!isForce);
  if (goPromptWindow) goPromptWindow->SetActive(false);
  if (goStopWindow) goStopWindow->SetActive(true);
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  if (ILevelRun* run = Run()) run->Pause();
  if (InternalUIController* hud = Hud()) hud->isStop = true;
  if (GameCacheData* cache = GameCacheData::Instance()) cache->ShowBanner("AdPause", cache->PlayerPlayMusicID());
}

void StopUIPanel::Hide() {
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  gameObject()->SetActive(false);
  if (ILevelRun* run = Run()) run->Resume();
  if (InternalUIController* hud = Hud()) hud->isStop = false;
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
  if (!ads || DeathUIPanel::CompletedSongs() < 2) {
    Yes();
    return;
  }
  // The run ends when the interstitial's flow is over; the panel is found again then, so that one
  // gone with its scene is not called.
  if (goPromptWindow) goPromptWindow->SetActive(false);
  ads->PlayInsetScreenAdvertising(InterstitialADScene::Stop_Return_Settle,
                                  gameData.IfiniteCount > 0 ? "AdSettleSuc" : "AdBack", [] {
                                    InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
                                    if (StopUIPanel* panel = root ? root->GetStopUIPanel() : nullptr) panel->Yes();
                                  });
}

void StopUIPanel::Yes() {
  gameObject()->SetActive(false);
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) cache->HideBanner();
  if (InternalUIController* hud = Hud()) hud->isStop = false;
  AnalyticsUtility::Track_Level_Quit(cache ? cache->PlayerPlayMusicID() : std::string(), 1,
                                     cache ? cache->playLevelType : std::string());
  // The run ends the pass where it stands and goes on to its results or a restart.
  if (ILevelRun* run = Run()) {
    run->Quit();
    return;
  }
  // Without a run the results, if any, are opened here.
  if (gameData.IfiniteCount > 0) {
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
