#include "game/services/AdvertisingVideoController.h"

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/Launch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr int64_t kInterstitialCooldownSeconds = 46;
constexpr int kSongsBeforeInterstitials = 2;

void Run(const AdvertisingVideoController::Callback& f) {
  if (f) f();
}

engine::DateTime Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->clock().Now() : engine::DateTime{};
}

// Songs with a best score other than 0, counted up to `enough`.
int ScoredSongs(int enough) {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return 0;
  int scored = 0;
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
  Launch* launch = Launch::Instance();
  return launch != nullptr && launch->IsDebug();
}

void AdvertisingVideoController::PlayAdvertisingDataTrack(const std::string& type, const std::string& song,
                                                          SceneType) {
  adsType = type;
  musicName = song;
  const analytics::PropertyValue* flag = AnalyticsUtility::dynamicPops.Find("IsNew");
  const bool* value = flag != nullptr ? flag->Get<bool>() : nullptr;
  isNew = value != nullptr && *value;
}

void AdvertisingVideoController::PlayAdvertising(RewardADScene scene, Callback rewards, Callback filail,
                                                 Callback display, Callback hide, Callback displayFilail) {
  if (IsDebug()) {
    Run(rewards);
    return;
  }
  if (!adsType.empty()) AnalyticsUtility::Track_Ads_Click(adsType, musicName, isNew);
  ADUtility* ads = ADUtility::Instance();
  if (ads == nullptr || !ads->IsRewardeAdCanShow()) {
    if (ads == nullptr) engine::Log::Error("PlayAdvertising: there is no ad facade");
    Run(filail);
    return;
  }
  AnalyticsUtility::AttributionTrack_AdRewardAD();
  if (!adsType.empty()) AnalyticsUtility::Track_Ads_Suc(adsType, musicName, isNew);
  ads->ShowRewardedAd(
      scene, [display](RewardADScene) { Run(display); },
      [displayFilail](RewardADScene) { Run(displayFilail); }, [hide](RewardADScene) { Run(hide); },
      // The controller lives as long as the process; a test may destroy it first.
      [self = this, rewards](RewardADScene) {
        if (Instance() == self) {
          if (!self->adsType.empty()) AnalyticsUtility::Track_Ads_Return(self->adsType, self->musicName, self->isNew);
          self->adsType.clear();
        }
        Run(rewards);
      });
}

void AdvertisingVideoController::InterstitialShown(const std::string& name) {
  GameCacheData* store = GameCacheData::Instance();
  AnalyticsUtility::Track_Ads_Interstitial(name, store != nullptr ? store->PlayerPlayMusicID() : std::string());
  AnalyticsUtility::UserAdd_InterAdsNum();
}

void AdvertisingVideoController::PlayInsetScreenAdvertising(InterstitialADScene scene, const std::string& name,
                                                            Callback insetScreenReward) {
  if (IsDebug()) {
    InterstitialDisplayed();
    InterstitialShown(name);
    Run(insetScreenReward);
    return;
  }
  ADUtility* ads = ADUtility::Instance();
  if (InterstitialInCD() || ads == nullptr || !ads->IsInterstitialCanShow()) {
    Run(insetScreenReward);
    return;
  }
  AnalyticsUtility::Track_Ads_Interstitial_Pre(name);
  AnalyticsUtility::AttributionTrack_InsertionADs();
  ads->ShowInterstitial(
      scene, [self = this, name](InterstitialADScene) { if (Instance() == self) self->InterstitialShown(name); },
      [insetScreenReward](InterstitialADScene) { Run(insetScreenReward); },
      [self = this, insetScreenReward](InterstitialADScene) {
        if (Instance() == self) self->InterstitialDisplayed();
        Run(insetScreenReward);
      });
}

bool AdvertisingVideoController::InterstitialInCD() const {
  if (ScoredSongs(kSongsBeforeInterstitials) < kSongsBeforeInterstitials) return true;
  if (!lastInterstitial_) return false;
  return Now().ToCivilSeconds() - lastInterstitial_->ToCivilSeconds() < kInterstitialCooldownSeconds;
}

void AdvertisingVideoController::InterstitialDisplayed() { lastInterstitial_ = Now(); }

}  // namespace trilane
