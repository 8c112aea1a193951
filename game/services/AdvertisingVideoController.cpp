/*
 * Plays a rewarded video or an interstitial for a game feature and turns ADUtility's events into
 * the caller's callbacks, the loading display and analytics. PlayAdvertisingDataTrack stores the
 * type, song and new flag that the click, success and return events of the next rewarded video
 * use; an empty type leaves those events out. Interstitials are also held back by a count of
 * scored songs and by a cooldown that starts when one closes. In debug mode both paths skip the
 * advert and run the reward callback at once.
 */
#include "game/services/AdvertisingVideoController.h"

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/ServiceHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Ref.h"

namespace trilane {

namespace {

// Compared strictly: 45 seconds after the last interstitial closed the next is still held back, at
// 46 it may play.
constexpr int64_t kInterstitialCooldownSeconds = 46;
constexpr int kSongsBeforeInterstitials = 2;

void Run(const AdvertisingVideoController::Callback& f) {
  if (f) f();
}

// The HUD of the running level answers these when there is one (adverts also play on the home
// panel).
void ShowHideLoad(bool show) { ServiceHooks::Current().ShowHideAdLoad(show); }

void SetInsertScreen(bool on) { ServiceHooks::Current().SetInsertScreen(on); }

engine::DateTime Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->clock().Now() : engine::DateTime{};
}

// Songs with a best score other than 0, counted up to `enough`.
int ScoredSongs(int enough) {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return 0;
  int scored = 0;
  // The counter rises only for a song whose score is not 0, and the loop stops once the count
  // reaches the limit, so the remaining songs are not looked up.
  for (const datatable_level& row : store->allMusicInfoItmes)
    if (store->GetMaxScore(row.musicPath) != 0 && ++scored >= enough) break;
  return scored;
}

}  // namespace

AdvertisingVideoController::AdvertisingVideoController() {
  if (instance_ == nullptr) instance_ = this;
}

AdvertisingVideoController::~AdvertisingVideoController() {
  if (instance_ == this) instance_ = nullptr;
}

bool AdvertisingVideoController::IsDebug() {
  return ServiceHooks::Current().IsDebug();
}

void AdvertisingVideoController::PlayAdvertisingDataTrack(const std::string& type, const std::string& song,
                                                          SceneType) {
  adsType = type;
  musicName = song;
  const analytics::PropertyValue* flag = AnalyticsUtility::dynamicPops.Find("IsNew");
  const bool* value = flag != nullptr ? flag->Get<bool>() : nullptr;
  // A missing property, or one that does not hold a bool, counts as not new.
  isNew = value != nullptr && *value;
}

void AdvertisingVideoController::PlayAdvertising(RewardADScene scene, Callback rewards, Callback filail,
                                                 Callback display, Callback hide, Callback displayFilail) {
  if (IsDebug()) {
    Run(rewards);
    ShowHideLoad(false);
    return;
  }
  // Tracked before the readiness check, so a request that finds no video still counts as a click;
  // the success event below needs a ready one.
  if (!adsType.empty()) AnalyticsUtility::Track_Ads_Click(adsType, musicName, isNew);
  // Each way out from here has to hide this again: no video ready, display failed, closed or
  // rewarded.
  ShowHideLoad(true);
  ADUtility* ads = ADUtility::Instance();
  if (ads == nullptr || !ads->IsRewardeAdCanShow()) {
    if (ads == nullptr) engine::Log::Error("PlayAdvertising: there is no ad facade");
    Run(filail);
    ShowHideLoad(false);
    return;
  }
  AnalyticsUtility::AttributionTrack_AdRewardAD();
  if (!adsType.empty()) AnalyticsUtility::Track_Ads_Suc(adsType, musicName, isNew);
  // The lambdas hold copies of the callbacks, because ADUtility keeps them and calls them after
  // this method has returned.
  ads->ShowRewardedAd(
      scene, [display](RewardADScene) { Run(display); },
      [displayFilail](RewardADScene) {
        Run(displayFilail);
        ShowHideLoad(false);
      },
      [hide](RewardADScene) {
        Run(hide);
        ShowHideLoad(false);
      },
      // The controller lives as long as the process; a test may destroy it first.
      [live = engine::Ref<AdvertisingVideoController>(this), rewards](RewardADScene) {
        AdvertisingVideoController* self = live.Get();
        if (self && !self->adsType.empty())
          AnalyticsUtility::Track_Ads_Return(self->adsType, self->musicName, self->isNew);
        // The display is hidden before the reward runs, and the hide event that follows hides it
        // once more. The type is cleared last, so the next video sends no tracking events unless a
        // new type is set.
        ShowHideLoad(false);
        Run(rewards);
        // The reward may have destroyed the controller; look again.
        if ((self = live.Get())) self->adsType.clear();
      });
}

void AdvertisingVideoController::InterstitialShown(const std::string& name) {
  GameCacheData* store = GameCacheData::Instance();
  // Without a store the event is still sent, with an empty song id.
  AnalyticsUtility::Track_Ads_Interstitial(name, store != nullptr ? store->PlayerPlayMusicID() : std::string());
  AnalyticsUtility::UserAdd_InterAdsNum();
}

void AdvertisingVideoController::PlayInsetScreenAdvertising(InterstitialADScene scene, const std::string& name,
                                                            Callback insetScreenReward) {
  if (IsDebug()) {
    SetInsertScreen(false);
    // Debug mode does not check the cooldown but still starts it, and records the impression as a
    // real showing would.
    InterstitialDisplayed();
    InterstitialShown(name);
    Run(insetScreenReward);
    return;
  }
  ADUtility* ads = ADUtility::Instance();
  if (InterstitialInCD() || ads == nullptr || !ads->IsInterstitialCanShow()) {
    // The callback is how the caller carries on, not a prize for watching: it also runs when no
    // advert is shown or when showing fails. Readiness is checked here because
    // ADUtility::ShowInterstitial calls nothing back when none is loaded.
    Run(insetScreenReward);
    return;
  }
  AnalyticsUtility::Track_Ads_Interstitial_Pre(name);
  AnalyticsUtility::AttributionTrack_InsertionADs();
  ads->ShowInterstitial(
      scene,
      [live = engine::Ref<AdvertisingVideoController>(this), name](InterstitialADScene) {
        SetInsertScreen(true);
        if (AdvertisingVideoController* self = live.Get()) self->InterstitialShown(name);
      },
      [insetScreenReward](InterstitialADScene) {
        SetInsertScreen(false);
        Run(insetScreenReward);
      },
      [live = engine::Ref<AdvertisingVideoController>(this), insetScreenReward](InterstitialADScene) {
        SetInsertScreen(false);
        // The cooldown runs from the close, not from the opening: opened at second 100 and closed
        // at 130, the next may play from 176. It is set before the callback, so a request made
        // inside that callback already meets it.
        if (AdvertisingVideoController* self = live.Get()) self->InterstitialDisplayed();
        Run(insetScreenReward);
      });
}

bool AdvertisingVideoController::InterstitialInCD() const {
  // Until two songs have a score, interstitials are held back as if cooling down; a missing store
  // counts as no scored songs and does the same.
  if (ScoredSongs(kSongsBeforeInterstitials) < kSongsBeforeInterstitials) return true;
  // No interstitial has closed yet, so there is no time to measure from and the first may play.
  if (!lastInterstitial_) return false;
  return Now().ToCivilSeconds() - lastInterstitial_->ToCivilSeconds() < kInterstitialCooldownSeconds;
}

void AdvertisingVideoController::InterstitialDisplayed() { lastInterstitial_ = Now(); }

}  // namespace trilane
