/*
 * Runs the pause between a fatal miss and what follows it. Build wires the buttons and loads the
 * tick; Show then stores the run's record, decides whether the revive is free or paid by a video,
 * and starts the countdown that Update carries on frame by frame. isStop freezes that countdown
 * while a free offer, a video or the give-up button waits for the player. There are two ways out,
 * RewardCallback to continue the song and GameOver to end it, and both call Hide before they touch
 * the level runner.
 */
#include "game/ui/level/DeathUIPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/data/store/MilestoneRule.h"
#include "game/play/LevelRun.h"
#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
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

using engine::GameObject;

namespace {
constexpr float kNoThanksDelay = 0.3f;
}  // namespace

const UIPanelDescription DeathUIPanel::kDescription = {
    .typeName = "DeathUIPanel",
    .slot = 5,
    .order = 2,
    .templateName = "UI/DeathUIPanel",
    .layout = "DeathUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = false,  // it hides itself once built
    .holdsPlay = true,
    .leavePage = "Revive",
    .leaveRank = 4,
    .banner = "AdRevive",
};

void DeathUIPanel::Build() {
  GameObject* root = gameObject();
  UILayoutBinding binding;
  TRILANE_BIND(binding, accelerateButton);
  TRILANE_BIND(binding, fillAmountImage);
  TRILANE_BIND(binding, countdownText);
  TRILANE_BIND(binding, goContinue);
  TRILANE_BIND(binding, continueButton);
  TRILANE_BIND(binding, goGuide);
  TRILANE_BIND(binding, goGuideButton);
  TRILANE_BIND(binding, goNoThanks);
  TRILANE_BIND(binding, noThanksButton);
  TRILANE_BIND(binding, goContinueTips);
  TRILANE_BIND(binding, goTips);
  TRILANE_BIND(binding, goDiamondTips);
  // One layout name feeds two members: goDiamondTips as the object to switch on and off,
  // diamondSumText as the text to write the diamond count into.
  binding.Bind("goDiamondTips", diamondSumText);
  // The bound members are filled here, so the listeners below have to come after it. A button the
  // layout lacks stays null and is passed over.
  BuildLayout(binding);
  // A tap anywhere that no button takes speeds the countdown up.
  if (accelerateButton) accelerateButton->onClick.AddListener([this] { AccelerateButtonClick(); });
  if (continueButton) continueButton->onClick.AddListener([this] { PlayVideoResurrection(); });
  if (goGuideButton) goGuideButton->onClick.AddListener([this] { GuideButtonCilck(); });
  if (noThanksButton) noThanksButton->onClick.AddListener([this] { NoThanksClick(); });

  audioSource->SetClip(sfx::CountdownTick());
  GameCacheData* cache = GameCacheData::Instance();
  sumTime = cache ? static_cast<float>(cache->resurrectionTime) : 3.0f;
  // sumTime is the divisor of the ring's fill in Update, so it must stay above 0.
  if (sumTime <= 0) {
    engine::Log::Warningf("DeathUIPanel: revive countdown of {0} s; using 3", sumTime);
    sumTime = 3;
  }
  // With exactly one finished song the stored level count goes back to 0 unless it is 3. Show
  // looks for that 0 beside one finished song when it decides on a free revive.
  if (cache && CompletedSongs() == 1 && cache->CompleteLevelNumbers() != 3) cache->CompleteLevelNumbers(0);
  root->SetActive(false);
}

InternalUIController* DeathUIPanel::Hud() const { return InternalUIRootUIPanel::CurrentHud(); }

ILevelRun* DeathUIPanel::Run() const { return ILevelRun::Current(); }

// Walks the whole song table on each call and counts the rows whose best score is above 0. Without
// a store the answer is 0, which GameOver treats like a new player: no advert.
int DeathUIPanel::CompletedSongs() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return 0;
  int n = 0;
  for (const datatable_level& row : cache->allMusicInfoItmes)
    if (cache->GetMaxScore(row.musicPath) > 0) ++n;
  return n;
}

int DeathUIPanel::Milestones() const {
  return MilestoneRule::ForRun(gameData.Progress, gameData.IfiniteCount);
}

// Starts one offer from the record of the run that just died. Everything the last offer left
// behind (give-up button, delay, tips, countdown) is set back here, because the same panel object
// is shown again at each death.
void DeathUIPanel::Show(const GameData& data, int type) {
  gameData = data;
  typeNumber = type;
  if (continueButton) continueButton->interactable = true;
  InternalUIController* hud = Hud();
  // The HUD raised isStay when the hit points ran out; from here on this panel stands for the
  // wait, so the HUD no longer reports itself as "Stay".
  if (hud) hud->isStay = false;
  GameCacheData* cache = GameCacheData::Instance();
  // A run that died without a point is not worth a revive: once the guide value is no longer 0 it
  // ends at once, before the panel or its banner is shown.
  if (gameData.Score == 0 && cache && cache->ExternalGuide() != 0) {
    GameOver();
    return;
  }
  ILevelRun* run = Run();
  const datatable_level* row = run ? run->CurrentMusicInfo() : nullptr;
  const std::string songPath = row ? row->musicPath : std::string();
  audioSource->SetVolume(cache && cache->SetVoice() != 0 ? 0.0f : 1.0f);
  if (cache) cache->ShowBanner(kDescription.banner, songPath);
  if (goNoThanks) goNoThanks->SetActive(false);
  noThanksDelay_ = -1;
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  countdownTime = sumTime;
  // -1 means no second has been shown yet, so the first Update records the opening number without
  // a tick.
  aa = -1;
  if (fillAmountImage) fillAmountImage->fillAmount = 1;
  if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(sumTime)));

  int completed = CompletedSongs();
  freeOffer_ = false;
  // While the guide value is 0 each revive is free and none is counted. After that the counter
  // limits them: with one finished song and a stored level count of 0, counters 0 and 1 pass, so a
  // player starting at 0 gets two free revives and the third death sees 2 and offers the video.
  // With two finished songs and a stored count of 1, the counter must still be 0 or less.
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
  // The score strip, hearts and pause button make room for the panel; the home panel's path back
  // into the song has to bring them up again.
  if (hud) {
    if (hud->progressScoreUIPanel) hud->progressScoreUIPanel->Hide();
    hud->HpHide();
  }
  if (diamondSumText) diamondSumText->text = std::to_string(cache ? cache->PlayerDiamond() : 0);
}

// Takes the offer down from any state. Stopping the countdown and setting the delay to -1 keeps a
// pending give-up button from appearing later on.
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
  // Counted in the frame's float time rather than by a timed step (which sums double seconds):
  // the frame the give-up button comes on is part of every recorded run.
  if (noThanksDelay_ >= 0) {
    // This runs before the isStop test because the countdown is already stopped while the delay is
    // counted. The button needs a value below 0, so a delay that lands exactly on 0 waits one more
    // frame.
    noThanksDelay_ -= dt;
    if (noThanksDelay_ < 0 && goNoThanks) goNoThanks->SetActive(true);
  }
  if (isStop) return;
  countdownTime -= dt;
  int shown = std::max(0, static_cast<int>(std::ceil(countdownTime)));
  if (countdownText) countdownText->text = std::to_string(shown);
  // Ticks fall on a change of the shown number. A countdown from 3 ticks as it turns to 2, 1 and
  // 0; a long frame that skips a number ticks once for both.
  if (shown != aa) {
    if (aa >= 0) Tick();
    aa = shown;
  }
  if (fillAmountImage) fillAmountImage->fillAmount = std::clamp(countdownTime / sumTime, 0.0f, 1.0f);
  // The end is taken once per offer: the button must still be off and no delay running. It plays a
  // closing tick of its own, on top of the one for the change to 0.
  if (countdownTime <= 0 && goNoThanks && !goNoThanks->activeSelf() && noThanksDelay_ < 0) {
    Tick();
    // Pinned to 0 because the video callbacks compare it with 0: a video that fails after the end
    // must leave the countdown stopped.
    countdownTime = 0;
    isStop = true;
    noThanksDelay_ = kNoThanksDelay;
  }
}

// Drops to the next lower whole second: 2.4 becomes 2, and exactly 2 becomes 1. Number, ring and
// tick follow in the next Update. Taps are ignored while the countdown is stopped.
void DeathUIPanel::AccelerateButtonClick() {
  if (isStop) return;
  countdownTime = std::ceil(countdownTime) - 1;
}

// Freezes the countdown before the video is asked for, so it can't run out behind the advert. The
// reward leads to RewardCallback; a failed or closed video lets the countdown go on with the time
// that was left.
void DeathUIPanel::PlayVideoResurrection() {
  reviveType = "Ads";
  isStop = true;
  ILevelRun* run = Run();
  const datatable_level* row = run ? run->CurrentMusicInfo() : nullptr;
  RewardedOffer::Play<DeathUIPanel>(
      *this, {RewardADScene::Death_Resurrection, "AdRevive", row ? row->musicPath : std::string(), "DeathUIPanel", "to revive with"},
      {[](DeathUIPanel& p) { p.RewardCallback(); }, [](DeathUIPanel& p) { p.FilailTap(); },
       [](DeathUIPanel& p) { p.DisplayVideo(); }, [](DeathUIPanel& p) { p.HideVideo(); },
       [](DeathUIPanel& p) { p.DisplayFilailVideo(); }});
}

void DeathUIPanel::GuideButtonCilck() {
  reviveType = "Free";
  RewardCallback();
}

void DeathUIPanel::FilailTap() {
  isStop = countdownTime <= 0;
  if (goContinueTips) {
    // Switched off first so that a second failure activates the tip afresh even if it is still on
    // from the one before.
    goContinueTips->SetActive(false);
    goContinueTips->SetActive(true);
  }
}

void DeathUIPanel::HideVideo() { isStop = countdownTime <= 0; }

void DeathUIPanel::DisplayFilailVideo() { isStop = countdownTime <= 0; }

// Shared by the free button and the earned video; reviveType must be set before the call, as it
// goes into the revive event. The panel is hidden first, so it is gone even when no runner is left
// to revive.
void DeathUIPanel::RewardCallback() {
  Hide();
  ILevelRun* run = Run();
  if (!run) {
    engine::Log::Error("DeathUIPanel: no level runner to revive");
    return;
  }
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!startPlayUIPanel && root) startPlayUIPanel = root->GetInternalStartUIPanel();
  // The home panel gets the song and the record of the death before the runner revives, so it is
  // already set up for the resumed song when the rewind begins.
  if (startPlayUIPanel) startPlayUIPanel->InitDeath(run->CurrentMusicInfo(), gameData, true);
  GameCacheData* cache = GameCacheData::Instance();
  AnalyticsUtility::Track_Level_Revive(cache ? cache->PlayerPlayMusicID() : std::string(), reviveType);
  // The home panel's blocking background comes down when the runner's rewind has settled.
  run->Revive();
  // Without a home panel there is no Play to press: the song goes on at once.
  if (!startPlayUIPanel) run->GoOnAfterRevive();
}

void DeathUIPanel::NoThanksClick() { GameOver(); }

void DeathUIPanel::Over() { GameOver(); }

// Both give-up paths and the zero-score case of Show end here, so it must also work on a panel
// that was never switched on.
void DeathUIPanel::GameOver() {
  gameData.IsSuccess = false;
  Hide();
  ILevelRun* run = Run();
  if (!run) {
    engine::Log::Error("DeathUIPanel: no level runner to end the run");
    return;
  }
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  // Players with no more than one finished song get no interstitial. The placement depends on
  // endless passes: a count of 1 uses "AdSettleSuc", 0 uses "AdSettleFail".
  if (ads && CompletedSongs() > 1)
    ads->PlayInsetScreenAdvertising(InterstitialADScene::Death_Return_Settle,
                                    gameData.IfiniteCount > 0 ? "AdSettleSuc" : "AdSettleFail", nullptr);
  // The run goes on to the results of an endless pass or starts the song over. A challenge's result
  // panel is not part of this build; a challenge run fails and restarts too.
  run->Quit();
}

}  // namespace trilane
