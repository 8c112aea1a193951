#include "game/ui/home/InternalStartPlayUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/GameManager.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIFactory.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::TextAnchor;

namespace {
constexpr float kShowDelay = 0.5f;

InternalUIController* Hud() { return InternalUIRootUIPanel::CurrentHud(); }

RhythmGameController* Runner() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root ? root->rhythmGameController : nullptr;
}

bool IsDayNew() { return GameManager::Instance() && GameManager::Instance()->isDayNew(); }
}  // namespace

void InternalStartPlayUIPanel::Build() {
  GameObject* root = gameObject();
  // The lanes of the coming song show through the shade.
  bgImage = UIFactory::AddImage(root, Color::Hex(0x05060d, 0.55f), 0);

  GameObject* level = UIFactory::At("goLevel", root, {0.5f, 1}, {0, -96}, {280, 88});
  UIFactory::AddImage(level, Color::Hex(0x1b1140, 0.92f), 44)->raycastTarget = false;
  lvText = UIFactory::AddText(UIFactory::Fill("lvText", level, 0), "Lv.0", 52, Color::Hex(0xffc93c, 1),
                              TextAnchor::MiddleCenter, FontStyle::Bold);

  // The song card; its parts are placed by their top edges, in canvas units from the card's top.
  GameObject* card = UIFactory::At("goSongCard", root, {0.5f, 0.6f}, {0, 0}, {920, 580});
  UIFactory::AddImage(card, Color::Hex(0x1b1140, 0.94f), 56)->raycastTarget = false;
  UIFactory::AddImage(UIFactory::At("goCardAccent", card, {0.5f, 1}, {0, -26}, {180, 12}), Color::Hex(0x35d0ff, 1), 6)
      ->raycastTarget = false;
  UIFactory::AddText(UIFactory::At("nowPlayingText", card, {0.5f, 1}, {0, -58}, {820, 60}), "NEXT SONG", 40,
                     Color::Hex(0x35d0ff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  musicNameText = UIFactory::AddText(UIFactory::At("musicNameText", card, {0.5f, 1}, {0, -130}, {840, 130}), "", 84,
                                     Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  musicNameText->resizeTextForBestFit = true;
  musicNameText->resizeTextMinSize = 44;
  musicNameText->resizeTextMaxSize = 84;
  musicArtNameText = UIFactory::AddText(UIFactory::At("musicArtNameText", card, {0.5f, 1}, {0, -268}, {840, 70}), "",
                                        48, Color::Hex(0xc9c2ff, 1), TextAnchor::MiddleCenter, FontStyle::Regular);
  GameObject* best = UIFactory::At("goBest", card, {0.5f, 0}, {0, 50}, {560, 120});
  UIFactory::AddImage(best, Color::Hex(0x05060d, 0.55f), 60)->raycastTarget = false;
  UIFactory::AddText(UIFactory::Rect("bestLabel", best, {0, 0}, {0.45f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "BEST", 42,
                     Color::Hex(0xffffff, 0.7f), TextAnchor::MiddleCenter, FontStyle::Bold);
  maxText = UIFactory::AddText(UIFactory::Rect("maxText", best, {0.4f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "0",
                               60, Color::Hex(0xffc93c, 1), TextAnchor::MiddleCenter, FontStyle::Bold);

  goStart = UIFactory::Fill("goStart", root, 0);
  GameObject* play = UIFactory::At("playButton", goStart, {0.5f, 0.2f}, {0, 0}, {600, 200});
  playButton = UIFactory::AddButton(play, Color::Hex(0xff4fa3, 1), "PLAY", 96, Color::Hex(0xffffff, 1));
  play->GetComponent<engine::Image>()->cornerRadius = 100;
  playButton->onClick.AddListener([this] { PlayButtonClick(); });
  loveTransform = UIFactory::At("loveTransform", goStart, {0.5f, 0.2f}, {0, 150}, {10, 10});

  // The blocking background of the continue state.
  goBG = UIFactory::Fill("goBG", root, 0);
  UIFactory::AddImage(goBG, Color::Hex(0x05060d, 0.3f), 0);
  goBG->SetActive(false);
}

std::string InternalStartPlayUIPanel::LevelText(int playLevelNumber) { return engine::Format("Lv.{0}", playLevelNumber); }

void InternalStartPlayUIPanel::Init(const datatable_level* musicInfoItem, bool resurrection) {
  if (!musicInfoItem) {
    engine::Log::Error("InternalStartPlayUIPanel: no song to show");
    musicName.clear();
    artMusicName.clear();
    musicPath.clear();
  } else {
    musicName = musicInfoItem->musicName;
    artMusicName = musicInfoItem->artName;
    musicPath = musicInfoItem->musicPath;
  }
  isResurrection = resurrection;
  Show();
}

void InternalStartPlayUIPanel::InitDeath(const datatable_level* musicInfoItem, const GameData& data,
                                         bool resurrection) {
  if (musicInfoItem) {
    musicName = musicInfoItem->musicName;
    artMusicName = musicInfoItem->artName;
    musicPath = musicInfoItem->musicPath;
  }
  deathData_ = data;
  isResurrection = resurrection;
  gameObject()->SetActive(true);
  if (goStart) goStart->SetActive(true);
  if (musicNameText) musicNameText->text = musicName;
  if (musicArtNameText) musicArtNameText->text = artMusicName;
  isGuide = false;
  isInput = false;
  if (goBG) goBG->SetActive(true);
  delay = 0;
}

void InternalStartPlayUIPanel::Show() {
  GameCacheData* cache = GameCacheData::Instance();
  InternalUIController* hud = Hud();
  if (cache) cache->isSettlement = false;
  gameObject()->SetActive(true);
  if (lvText) lvText->text = LevelText(cache ? cache->PlayLevelNumber() : 0);
  if (hud) hud->isStop = true;

  if (cache && cache->ChallengeLevelPattern() != 1 && !isResurrection) AnalyticsUtility::GameMode("Normal");
  if (!musicPath.empty()) {
    AnalyticsUtility::UserAdd_NewUserLevels(musicPath);
    AnalyticsUtility::UserAdd_LevelsIn(musicPath);
    if (cache) {
      cache->SetLevelsIn(musicPath, 1);
      cache->SetPlayLevel(musicPath, 1);
    }
  }

  if (isResurrection) engine::Log::Warning("InternalStartPlayUIPanel: no continue state in this build; a new song shows");
  isResurrection = false;
  if (goStart) goStart->SetActive(true);
  if (lvText) lvText->gameObject()->SetActive(true);
  isInput = true;
  if (goBG) goBG->SetActive(false);
  if (hud) {
    hud->InternalUIStartAnimatorStart();
    hud->InternalUIStartAnimatorDeath(0, true);
  }
  isGuide = false;

  if (hud) hud->StopButtonHide(false);
  if (musicNameText) musicNameText->text = musicName;
  if (musicArtNameText) musicArtNameText->text = artMusicName;
  if (maxText) maxText->text = std::to_string(cache && !musicPath.empty() ? cache->GetMaxScore(musicPath) : 0);
  RunnerTouchEnable(false);
  delay = kShowDelay;
}

void InternalStartPlayUIPanel::Hide() {
  if (InternalUIController* hud = Hud()) hud->InternalUIStartAnimator();
  gameObject()->SetActive(false);
}

void InternalStartPlayUIPanel::PlayButtonClick() {
  if (delay > 0 || isGuide) return;
  if (isResurrection) {
    if (!isInput) return;  // the blocking background is still up
    isResurrection = false;
    if (InternalUIController* hud = Hud()) hud->isStop = false;
    RunnerReviveStart();
    Hide();
    return;
  }
  if (InternalUIController* hud = Hud()) hud->isStop = false;
  GameCacheData* cache = GameCacheData::Instance();
  if (cache && !musicPath.empty()) cache->SetLevelStartSum(musicPath);
  AnalyticsUtility::Track_Level_Start(musicPath, IsDayNew());
  ++plays_;
  RunnerStartLevel();
  Hide();
}

void InternalStartPlayUIPanel::ShutBG() {
  if (goBG) goBG->SetActive(false);
  isInput = true;
}

engine::Vector3 InternalStartPlayUIPanel::GetStartLovePos() const {
  return loveTransform ? loveTransform->transform.position() : engine::Vector3{};
}

void InternalStartPlayUIPanel::PlayVideoButtonHide() {
  if (playVideoButton) playVideoButton->SetActive(false);
}

void InternalStartPlayUIPanel::Update() {
  if (delay > 0) delay -= engine::Time::deltaTime();
}

// ---- The level runner's side ----

void InternalStartPlayUIPanel::RunnerTouchEnable(bool on) {
  if (RhythmGameController* runner = Runner()) runner->TouchEnable = on;
}

void InternalStartPlayUIPanel::RunnerReviveStart() {
  if (RhythmGameController* runner = Runner())
    runner->ReviveStart();
  else
    engine::Log::Error("InternalStartPlayUIPanel: no level runner to resume the song");
}

void InternalStartPlayUIPanel::RunnerStartLevel() {
  if (RhythmGameController* runner = Runner())
    runner->StartLevel();
  else
    engine::Log::Error("InternalStartPlayUIPanel: no level runner to start the song");
}

}  // namespace trilane
