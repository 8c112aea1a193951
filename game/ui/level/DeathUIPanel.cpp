#include "game/ui/level/DeathUIPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/Palette.h"
#include "game/ui/UIFactory.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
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
constexpr float kNoThanksDelay = 0.3f;

// The advert callbacks come on a later frame, to the panel as it is then.
template <typename F>
std::function<void()> OnLivePanel(F call) {
  return InternalUIRootUIPanel::OnLivePanel<&InternalUIRootUIPanel::GetDeathUIPanel>(std::move(call));
}
}  // namespace

void DeathUIPanel::Build() {
  GameObject* root = gameObject();
  UIFactory::AddImage(root, Color::Hex(palette::kInk, 0.78f), 0);
  // A tap anywhere that no button takes speeds the countdown up.
  GameObject* accelerate = UIFactory::Fill("accelerateButton", root, 0);
  accelerateButton = UIFactory::AddButton(accelerate, Color::Hex(0x000000, 0), "", 10, Color::Hex(0x000000, 0));
  accelerateButton->onClick.AddListener([this] { AccelerateButtonClick(); });

  UIFactory::AddText(UIFactory::At("titleText", root, {0.5f, 0.78f}, {0, 0}, {900, 120}), "CONTINUE?", 96,
                     Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  GameObject* ring = UIFactory::At("countdownRing", root, {0.5f, 0.6f}, {0, 0}, {360, 360});
  UIFactory::AddImage(ring, Color::Hex(0xffffff, 0.15f), 180)->raycastTarget = false;
  fillAmountImage =
      UIFactory::AddImage(UIFactory::Fill("fillAmountImage", ring, 0), Color::Hex(palette::kPink, 1), 180);
  fillAmountImage->type = engine::Image::Type::Filled;
  fillAmountImage->fillMethod = engine::Image::FillMethod::Radial360;
  fillAmountImage->fillOrigin = engine::Image::FillOrigin::Top;
  fillAmountImage->raycastTarget = false;
  GameObject* inner = UIFactory::Fill("countdownInner", ring, 28);
  UIFactory::AddImage(inner, Color::Hex(palette::kPlum, 1), 152)->raycastTarget = false;
  countdownText = UIFactory::AddText(UIFactory::Fill("countdownText", inner, 0), "3", 150, Color::Hex(0xffffff, 1),
                                     TextAnchor::MiddleCenter, FontStyle::Bold);

  goContinue = UIFactory::At("goContinue", root, {0.5f, 0.38f}, {0, 0}, {640, 200});
  continueButton = UIFactory::AddButton(UIFactory::Fill("continueButton", goContinue, 0),
                                        Color::Hex(palette::kGreen, 1), "WATCH AD", 72, Color::Hex(0xffffff, 1));
  continueButton->onClick.AddListener([this] { PlayVideoResurrection(); });
  goGuide = UIFactory::At("goGuide", root, {0.5f, 0.38f}, {0, 0}, {640, 200});
  goGuideButton = UIFactory::AddButton(UIFactory::Fill("goGuideButton", goGuide, 0), Color::Hex(palette::kGold, 1),
                                       "FREE", 72, Color::Hex(palette::kPlum, 1));
  goGuideButton->onClick.AddListener([this] { GuideButtonCilck(); });
  goNoThanks = UIFactory::At("goNoThanks", root, {0.5f, 0.26f}, {0, 0}, {520, 130});
  noThanksButton = UIFactory::AddButton(UIFactory::Fill("noThanksButton", goNoThanks, 0),
                                        Color::Hex(palette::kMuted, 1), "No, thanks", 56, Color::Hex(0xffffff, 1));
  noThanksButton->onClick.AddListener([this] { NoThanksClick(); });

  goContinueTips = UIFactory::At("goContinueTips", root, {0.5f, 0.46f}, {0, 0}, {900, 80});
  UIFactory::AddText(goContinueTips, "No video available now", 48, Color::Hex(palette::kWarning, 1),
                     TextAnchor::MiddleCenter, FontStyle::Regular);
  goTips = UIFactory::At("goTips", root, {0.5f, 0.7f}, {0, 0}, {900, 70});
  UIFactory::AddText(goTips, "Continue from where you left off", 44, Color::Hex(0xffffff, 0.8f),
                     TextAnchor::MiddleCenter, FontStyle::Regular);
  goDiamondTips = UIFactory::At("goDiamondTips", root, {0.5f, 0.9f}, {0, 0}, {400, 80});
  diamondSumText = UIFactory::AddText(goDiamondTips, "0", 52, Color::Hex(0x9fe8ff, 1), TextAnchor::MiddleCenter,
                                      FontStyle::Bold);

  audioSource->SetClip(sfx::CountdownTick());
  GameCacheData* cache = GameCacheData::Instance();
  sumTime = cache ? static_cast<float>(cache->resurrectionTime) : 3.0f;
  if (sumTime <= 0) {
    engine::Log::Warningf("DeathUIPanel: revive countdown of {0} s; using 3", sumTime);
    sumTime = 3;
  }
  if (cache && CompletedSongs() == 1 && cache->CompleteLevelNumbers() != 3) cache->CompleteLevelNumbers(0);
  root->SetActive(false);
}

InternalUIController* DeathUIPanel::Hud() const { return InternalUIRootUIPanel::CurrentHud(); }

RhythmGameController* DeathUIPanel::Runner() const {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root ? root->rhythmGameController : nullptr;
}

int DeathUIPanel::CompletedSongs() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return 0;
  int n = 0;
  for (const datatable_level& row : cache->allMusicInfoItmes)
    if (cache->GetMaxScore(row.musicPath) > 0) ++n;
  return n;
}

int DeathUIPanel::Milestones() const {
  GameCacheData* cache = GameCacheData::Instance();
  int s = 0;
  if (cache) {
    if (gameData.Progress >= cache->GetStarCrownPercentage(2)) s = 3;
    else if (gameData.Progress >= cache->GetStarCrownPercentage(1)) s = 2;
    else if (gameData.Progress >= cache->GetStarCrownPercentage(0)) s = 1;
  }
  return s + 3 * gameData.IfiniteCount;
}

void DeathUIPanel::Show(const GameData& data, int type) {
  gameData = data;
  typeNumber = type;
  if (continueButton) continueButton->interactable = true;
  InternalUIController* hud = Hud();
  if (hud) {
    hud->isStay = false;
    hud->isStop = true;
  }
  GameCacheData* cache = GameCacheData::Instance();
  if (gameData.Score == 0 && cache && cache->ExternalGuide() != 0) {
    GameOver();
    return;
  }
  RhythmGameController* runner = Runner();
  const datatable_level* row = runner ? runner->CurrentMusicInfo() : nullptr;
  const std::string songPath = row ? row->musicPath : std::string();
  audioSource->SetVolume(cache && cache->SetVoice() != 0 ? 0.0f : 1.0f);
  if (cache) cache->ShowBanner("AdRevive", songPath);
  if (goNoThanks) goNoThanks->SetActive(false);
  noThanksDelay_ = -1;
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  countdownTime = sumTime;
  aa = -1;
  if (fillAmountImage) fillAmountImage->fillAmount = 1;
  if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(sumTime)));

  int completed = CompletedSongs();
  freeOffer_ = false;
  if (!cache || cache->ExternalGuide() == 0) {
    freeOffer_ = true;
  } else if ((completed == 1 && cache->CompleteLevelNumbers() == 0 && cache->freeResurrectionNumber <= 1) ||
             (completed == 2 && cache->CompleteLevelNumbers() == 1 && cache->freeResurrectionNumber <= 0)) {
    freeOffer_ = true;
    ++cache->freeResurrectionNumber;
  }
  if (!freeOffer_) AnalyticsUtility::Track_Ads_Show("AdRevive", songPath);
  if (goGuide) goGuide->SetActive(freeOffer_);
  if (goContinue) goContinue->SetActive(!freeOffer_);
  isStop = freeOffer_;  // a free offer waits for the player's choice

  if (goTips) goTips->SetActive(false);
  if (goDiamondTips) goDiamondTips->SetActive(false);
  if (goContinueTips) goContinueTips->SetActive(false);
  if (hud) {
    if (hud->progressScoreUIPanel) hud->progressScoreUIPanel->Hide();
    hud->HpHide();
  }
  if (diamondSumText) diamondSumText->text = std::to_string(cache ? cache->PlayerDiamond() : 0);
}

void DeathUIPanel::Hide() {
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  isStop = true;
  noThanksDelay_ = -1;
  if (goGuide) goGuide->SetActive(false);
  gameObject()->SetActive(false);
}

void DeathUIPanel::Tick() {
  audioSource->Play();  // silent with the sound off: the volume was set when the panel showed
  ++ticks_;
}

void DeathUIPanel::Update() {
  float dt = engine::Time::deltaTime();
  if (noThanksDelay_ >= 0) {
    noThanksDelay_ -= dt;
    if (noThanksDelay_ < 0 && goNoThanks) goNoThanks->SetActive(true);
  }
  if (isStop) return;
  countdownTime -= dt;
  int shown = std::max(0, static_cast<int>(std::ceil(countdownTime)));
  if (countdownText) countdownText->text = std::to_string(shown);
  if (shown != aa) {
    if (aa >= 0) Tick();
    aa = shown;
  }
  if (fillAmountImage) fillAmountImage->fillAmount = std::clamp(countdownTime / sumTime, 0.0f, 1.0f);
  if (countdownTime <= 0 && goNoThanks && !goNoThanks->activeSelf() && noThanksDelay_ < 0) {
    Tick();
    countdownTime = 0;
    isStop = true;
    noThanksDelay_ = kNoThanksDelay;
  }
}

void DeathUIPanel::AccelerateButtonClick() {
  if (isStop) return;
  countdownTime = std::ceil(countdownTime) - 1;
}

void DeathUIPanel::PlayVideoResurrection() {
  reviveType = "Ads";
  isStop = true;
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  if (!ads) {
    engine::Log::Warning("DeathUIPanel: no advert controller; no video to revive with");
    FilailTap();
    return;
  }
  RhythmGameController* runner = Runner();
  const datatable_level* row = runner ? runner->CurrentMusicInfo() : nullptr;
  ads->PlayAdvertisingDataTrack("AdRevive", row ? row->musicPath : std::string(), SceneType::Internal);
  ads->PlayAdvertising(RewardADScene::Death_Resurrection, OnLivePanel([](DeathUIPanel& p) { p.RewardCallback(); }),
                       OnLivePanel([](DeathUIPanel& p) { p.FilailTap(); }),
                       OnLivePanel([](DeathUIPanel& p) { p.DisplayVideo(); }),
                       OnLivePanel([](DeathUIPanel& p) { p.HideVideo(); }),
                       OnLivePanel([](DeathUIPanel& p) { p.DisplayFilailVideo(); }));
}

void DeathUIPanel::GuideButtonCilck() {
  reviveType = "Free";
  RewardCallback();
}

void DeathUIPanel::FilailTap() {
  isStop = countdownTime <= 0;
  if (goContinueTips) {
    goContinueTips->SetActive(false);
    goContinueTips->SetActive(true);
  }
}

void DeathUIPanel::HideVideo() { isStop = countdownTime <= 0; }

void DeathUIPanel::DisplayFilailVideo() { isStop = countdownTime <= 0; }

void DeathUIPanel::RewardCallback() {
  InternalUIController* hud = Hud();
  if (hud) hud->isStop = false;
  Hide();
  RhythmGameController* runner = Runner();
  if (!runner) {
    engine::Log::Error("DeathUIPanel: no level runner to revive");
    return;
  }
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!startPlayUIPanel && root) startPlayUIPanel = root->GetInternalStartUIPanel();
  if (startPlayUIPanel) startPlayUIPanel->InitDeath(runner->CurrentMusicInfo(), gameData, true);
  GameCacheData* cache = GameCacheData::Instance();
  AnalyticsUtility::Track_Level_Revive(cache ? cache->PlayerPlayMusicID() : std::string(), reviveType);
  // The home panel's blocking background comes down when the runner's rewind has settled.
  runner->Revive();
  // Without a home panel there is no Play to press: the song goes on at once.
  if (!startPlayUIPanel) runner->ReviveStart();
}

void DeathUIPanel::NoThanksClick() { GameOver(); }

void DeathUIPanel::Over() { GameOver(); }

void DeathUIPanel::GameOver() {
  gameData.IsSuccess = false;
  Hide();
  if (InternalUIController* hud = Hud()) hud->isStop = false;
  RhythmGameController* runner = Runner();
  if (!runner) {
    engine::Log::Error("DeathUIPanel: no level runner to end the run");
    return;
  }
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  if (ads && CompletedSongs() > 1)
    ads->PlayInsetScreenAdvertising(InterstitialADScene::Death_Return_Settle,
                                    gameData.IfiniteCount > 0 ? "AdSettleSuc" : "AdSettleFail", nullptr);
  // The run goes on to the results of an endless pass or starts the song over. A challenge's result
  // panel is not part of this build; a challenge run fails and restarts too.
  runner->Quit();
}

}  // namespace trilane
