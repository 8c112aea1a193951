/*
 * Drives two ad SDKs through one provider: app-open adverts use the mobile ads SDK, rewarded
 * videos and interstitials the mediation SDK. Awake must copy the unit ids before InitAD starts
 * both SDKs; each SDK's answer then asks for its first loads. A rewarded or interstitial call
 * stores its scene and callbacks in members, and listeners installed once read those members when
 * an event arrives. Closing an advert or failing to show it asks for the next one, while a failed
 * rewarded or interstitial load is repeated after a growing delay.
 */
#include "game/services/ADUtility.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/services/AnalyticsUtility.h"
#include "game/services/CrashReportUtility.h"
#include "game/services/ServiceHooks.h"
#include "platform/ads/AdProvider.h"
#include "platform/analytics/ReportingApp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Ref.h"

namespace trilane {

namespace {

// This is 14400 seconds. The age test is strict, so an advert held for exactly that long has
// already expired.
constexpr int64_t kOpenAdLifetimeSeconds = 4 * 60 * 60;
// The mediation platform named in revenue reports (a name, not a key).
constexpr const char* kMediationPlatform = "SimulatedMediation";

// Indexed by the numeric value of RewardADScene, so the order here must follow the enumeration:
// Add_Hp is 4 and picks the fifth name. A value added to the enumeration needs its name at the
// same position.
constexpr const char* kRewardSceneNames[] = {
    "Unlock_Main_Level", "Unlock_Settle_Level", "Unlock_Settle_Next_Level", "Death_Resurrection",
    "Add_Hp", "Diamond_Collection", "Shop_Diamond_Collection", "Daily_Reward", "New_Song_Recommendation",
    "Star_Double_Rewards", "Lucky_Turntable", "Settle_Gold_Coin_Chest", "Settle_Diamond_Chest",
    "Settle_Lucky_Turntable", "Unlock_Scene_Theme", "Settle_Skin", "Skin_Store", "Level_Progress_Reward",
    "Login_Reward", "Push_Reward", "Challenge_Level", "Activites", "Monopoly", "GoldUI", "PlayDice"};
// Indexed by InterstitialADScene under the same ordering rule.
constexpr const char* kInterstitialSceneNames[] = {"StartUI_Return_Home", "Stop_Return_Settle",
                                                   "Death_Return_Settle", "Game_Success_Return_Settle"};

// Skips an empty callback, so a caller may leave out the events it does not need.
template <typename F, typename S>
void Call(const F& f, S scene) {
  if (f) f(scene);
}

ads::AdProvider* Provider() { return ads::AdProvider::Instance(); }

engine::DateTime Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->clock().Now() : engine::DateTime{};
}

}  // namespace

const char* RewardADSceneName(RewardADScene scene) {
  const auto i = static_cast<int32_t>(scene);
  // An enum can hold a number outside its named values, so both ends are checked before indexing.
  // With 25 names, 24 is the last valid index; -1 and 25 both give "Unknown".
  return i >= 0 && i < static_cast<int32_t>(std::size(kRewardSceneNames)) ? kRewardSceneNames[i] : "Unknown";
}

const char* InterstitialADSceneName(InterstitialADScene scene) {
  const auto i = static_cast<int32_t>(scene);
  return i >= 0 && i < static_cast<int32_t>(std::size(kInterstitialSceneNames)) ? kInterstitialSceneNames[i]
                                                                                 : "Unknown";
}

ADUtility::ADUtility() {
  // The first object created keeps the role; a later one leaves the pointer alone.
  if (instance_ == nullptr) instance_ = this;
}

ADUtility::~ADUtility() {
  // Only the registered object clears the pointer, so destroying a second one does not unregister
  // the first.
  if (instance_ == this) instance_ = nullptr;
}

void ADUtility::Awake() {
  ads::AdProvider* provider = Provider();
  // Without a provider the ids stay empty, and the methods that need the provider look it up again
  // themselves.
  if (provider == nullptr) {
    engine::Log::Error("ADUtility: no ad provider runs; there will be no adverts");
    return;
  }
  const ads::AdSettings& s = provider->settings();
  sdkKey = s.sdkKey;
  rewardedUnitId = s.rewardedUnitId;
  interstitialUnitId = s.interstitialUnitId;
  bannerUnitId = s.bannerUnitId;
  appOpenUnitId = s.appOpenUnitId;
  AD_UNIT_ID = s.appOpenAdUnitId;
  nativeAdUnitId = s.nativeAdUnitId;
}

void ADUtility::OnDestroy() {
  // The rewarded, interstitial and app-open show listeners capture this object directly, so they
  // are replaced with empty ones before it goes; an event arriving later would otherwise reach a
  // destroyed object.
  if (ads::AdProvider* provider = Provider())
    for (ads::AdFormat format :
         {ads::AdFormat::Rewarded, ads::AdFormat::Interstitial, ads::AdFormat::AppOpen, ads::AdFormat::Banner}) {
      provider->SetListener(format, {});
      provider->SetShowListener(format, {});
    }
}

// The exponent is held between 1 and 6: attempt 1 waits 2 seconds, attempt 3 waits 8, and attempts
// 6 and 9 both wait 64. An attempt of 0 is treated as 1.
double ADUtility::RetryDelay(int32_t attempt) { return std::pow(2.0, std::min(6, std::max(1, attempt))); }

void ADUtility::InitAD() {
  ads::AdProvider* provider = Provider();
  if (provider == nullptr) {
    engine::Log::Error("ADUtility.InitAD: no ad provider runs");
    return;
  }
  if (initStarted_) {
    engine::Log::Warning("ADUtility.InitAD was called again; the SDKs are started once");
    return;
  }
  // Set only after the provider check, so a call made without a provider does not use up the one
  // start. OpenAdMayCome reads this flag too.
  initStarted_ = true;

  // The answers come frames later; this object may be gone by then.
  const engine::Ref<ADUtility> live(this);
  // Installed before the SDK starts, so the listener is in place when the first load is answered.
  provider->SetListener(ads::AdFormat::AppOpen,
                        {[live](const ads::AdInfo& info) {
                           if (ADUtility* self = live.Get()) {
                             // The advert and its load time are set together, because
                             // IsOpenAdAvailable measures the advert's age from loadTime.
                             self->ad = info;
                             self->loadTime = Now();
                           }
                         },
                         [](const std::string& unitId, const ads::AdError& error) {
                           // Unlike the other two full-screen formats, a failed app-open load
                           // schedules no retry; the next attempt comes with the next LoadOpenAd
                           // call.
                           engine::Log::Infof("App-open advert failed to load: {0} ({1})", error.message, error.code);
                         }});
  provider->InitializeMobileAds([live](const ads::InitResult&) {
    if (ADUtility* self = live.Get()) self->LoadOpenAd();
  });

  provider->SetSdkKey(sdkKey);
  provider->InitializeMediation([live](const ads::InitResult& result) {
    if (ADUtility* self = live.Get()) self->OnMediationInitialized(result);
  });
  provider->SetVerboseLogging(false);
  provider->SetBannerExtraParameter(bannerUnitId, "allow_pause_auto_refresh_immediately", "true");
  // Refresh stays stopped until ShowBanner has a banner up and starts it.
  provider->StopBannerAutoRefresh(bannerUnitId);
}

void ADUtility::OnMediationInitialized(const ads::InitResult& result) {
  // After a failure none of the mediation listeners below are installed and no first load is asked
  // for.
  if (!result.success) {
    engine::Log::Error("ADUtility: the mediation SDK did not initialise: " + result.message);
    return;
  }
  InitializeRewardedAds();
  InitializeInterstitialAds();
  ads::ShowListener banner;
  // ReportRevenue is static, so this listener holds no pointer to this object.
  banner.onRevenuePaid = &ADUtility::ReportRevenue;
  Provider()->SetShowListener(ads::AdFormat::Banner, std::move(banner));
}

// Sets the load listener, then the show listener, then asks for the first video, so that both are
// in place before any answer. From there the format keeps itself going through its own events.
void ADUtility::InitializeRewardedAds() {
  Provider()->SetListener(ads::AdFormat::Rewarded,
                          {[this](const ads::AdInfo&) { rewardedRetryAttempt = 0; },
                           [this](const std::string&, const ads::AdError&) {
                             // Counted before the delay is worked out, so the first failure passes
                             // 1 and waits 2 seconds. A successful load sets the counter back to
                             // 0, and the next failure starts from 2 seconds again.
                             ++rewardedRetryAttempt;
                             StartSequence(engine::TimeMode::Unscaled,
                                           {engine::Step::Wait(RetryDelay(rewardedRetryAttempt)),
                                            engine::Step::Do([this] { LoadRewardedAd(); })});
                           }});
  ads::ShowListener show;
  // The callback and scene are read from the members when the event comes, not when the listener
  // is installed, so this one listener serves every later ShowRewardedAd call.
  show.onDisplayed = [this](const ads::AdInfo&) { Call(OnRewardDisplay, CurRewardScene); };
  show.onDisplayFailed = [this](const ads::AdInfo&, const ads::AdError& error) {
    engine::Log::Infof("Rewarded video failed to show: {0} ({1})", error.message, error.code);
    Call(OnRewardDisplayFail, CurRewardScene);
    LoadRewardedAd();
  };
  show.onHidden = [this](const ads::AdInfo&) {
    // The caller hears of the close before the next video is requested, so its callback should not
    // expect another one to be loading yet.
    Call(OnRewardHide, CurRewardScene);
    LoadRewardedAd();
  };
  show.onRewarded = [this](const ads::AdInfo&) {
    Call(OnRewardRewarded, CurRewardScene);
    AnalyticsUtility::UserAdd_RvAdsNum();
  };
  show.onRevenuePaid = &ADUtility::ReportRevenue;
  Provider()->SetShowListener(ads::AdFormat::Rewarded, std::move(show));
  LoadRewardedAd();
}

// Works like the rewarded setup but with its own retry counter, so failures of one format do not
// lengthen the delay of the other.
void ADUtility::InitializeInterstitialAds() {
  Provider()->SetListener(ads::AdFormat::Interstitial,
                          {[this](const ads::AdInfo&) { interstitialRetryAttempt = 0; },
                           [this](const std::string&, const ads::AdError&) {
                             ++interstitialRetryAttempt;
                             StartSequence(engine::TimeMode::Unscaled,
                                           {engine::Step::Wait(RetryDelay(interstitialRetryAttempt)),
                                            engine::Step::Do([this] { LoadInterstitial(); })});
                           }});
  ads::ShowListener show;
  show.onDisplayed = [this](const ads::AdInfo&) { Call(OnInterstitialDisplay, CurInterstitialScene); };
  show.onDisplayFailed = [this](const ads::AdInfo&, const ads::AdError& error) {
    engine::Log::Infof("Interstitial failed to show: {0} ({1})", error.message, error.code);
    LoadInterstitial();
    Call(OnInterstitialDisplayFail, CurInterstitialScene);
  };
  show.onHidden = [this](const ads::AdInfo&) {
    // The next load is requested before the caller's callback here, the reverse of the order used
    // for rewarded videos.
    LoadInterstitial();
    Call(OnInterstitialHide, CurInterstitialScene);
  };
  show.onRevenuePaid = &ADUtility::ReportRevenue;
  Provider()->SetShowListener(ads::AdFormat::Interstitial, std::move(show));
  LoadInterstitial();
}

void ADUtility::OnApplicationPause(bool paused) {
  // The engine reports both directions through this method; only the return to the foreground goes
  // on.
  if (paused) return;
  if (ServiceHooks::Current().IsInitLoading()) return;
  // Tested here as well as in ShowAdIfAvailable, so that the splash event is tracked only when an
  // advert is about to be requested.
  if (!IsOpenAdAvailable() || isShowingAd) return;
  AnalyticsUtility::Track_Ads_Splash("AdSplashBack");
  ShowAdIfAvailable(nullptr, nullptr);
}

bool ADUtility::ShowAdIfAvailable(Callback dismiss, Callback failed) {
  ads::AdProvider* provider = Provider();
  // Refused before the callbacks are stored, so a call made while an advert is showing leaves that
  // advert's callbacks in place.
  if (provider == nullptr || !IsOpenAdAvailable() || isShowingAd) return false;
  OnOpenAdDismiss = std::move(dismiss);
  OnOpenAdFailed = std::move(failed);
  ads::ShowListener show;
  show.onDisplayed = [this](const ads::AdInfo&) { isShowingAd = true; };
  show.onHidden = [this](const ads::AdInfo&) {
    // The held advert must be dropped before LoadOpenAd, which returns early while one is still
    // available. The showing flag is cleared before the dismiss callback, so the callback sees the
    // advert as closed.
    ad.reset();
    isShowingAd = false;
    LoadOpenAd();
    if (OnOpenAdDismiss) OnOpenAdDismiss();
  };
  show.onDisplayFailed = [this](const ads::AdInfo&, const ads::AdError& error) {
    engine::Log::Infof("App-open advert failed to show: {0} ({1})", error.message, error.code);
    // An advert that failed to show is dropped too, so it is not offered again, and a fresh one is
    // requested before the caller is told.
    ad.reset();
    isShowingAd = false;
    LoadOpenAd();
    if (OnOpenAdFailed) OnOpenAdFailed();
  };
  // App-open revenue is only written to the log; it does not go through ReportRevenue.
  show.onRevenuePaid = [](const ads::AdInfo& info, double revenue) {
    engine::Log::Infof("App-open advert paid {0} USD from {1}", revenue, info.networkName);
  };
  provider->SetShowListener(ads::AdFormat::AppOpen, std::move(show));
  return provider->ShowAppOpen(AD_UNIT_ID);
}

void ADUtility::ShowBanner() {
  ads::AdProvider* provider = Provider();
  if (provider == nullptr) return;
  if (provider->IsBannerShown()) return;  // already up: the panels ask again on every screen
  std::string placement = productName;
  // Only spaces are replaced: a product name of "My Game" gives "My_Game_Banner_Placement".
  std::replace(placement.begin(), placement.end(), ' ', '_');
  placement += "_Banner_Placement";
  if (!provider->CreateBanner(bannerUnitId, placement, engine::Color::Hex(0x000000, 1))) return;
  provider->ShowBanner(bannerUnitId);
  provider->StartBannerAutoRefresh(bannerUnitId);
}

void ADUtility::HideBanner() {
  ads::AdProvider* provider = Provider();
  if (provider == nullptr) return;
  // The steps of ShowBanner are undone in reverse while the banner still exists. Since it is
  // destroyed at the end, the next ShowBanner creates a new one.
  provider->StopBannerAutoRefresh(bannerUnitId);
  provider->HideBanner(bannerUnitId);
  provider->DestroyBanner(bannerUnitId);
}

void ADUtility::LoadRewardedAd() {
  if (ads::AdProvider* provider = Provider()) provider->Load(rewardedUnitId);
}

void ADUtility::LoadInterstitial() {
  if (ads::AdProvider* provider = Provider()) provider->Load(interstitialUnitId);
}

void ADUtility::MarkInAD() {
  ServiceHooks::Current().MarkInAD();
}

void ADUtility::ShowRewardedAd(RewardADScene scene, RewardCallback onDisplay, RewardCallback onDisplayFail,
                               RewardCallback onHide, RewardCallback onRewarded) {
  MarkInAD();
  // The scene and callbacks are stored before the provider is asked to show, so that any event of
  // this advert finds its own caller and not the previous one.
  CurRewardScene = scene;
  OnRewardDisplay = std::move(onDisplay);
  OnRewardDisplayFail = std::move(onDisplayFail);
  OnRewardHide = std::move(onHide);
  OnRewardRewarded = std::move(onRewarded);
  ads::AdProvider* provider = Provider();
  if (provider == nullptr) {
    engine::Log::Error("ADUtility.ShowRewardedAd: no ad provider runs");
    // Without a provider the failure callback runs inside this call, before it returns, so the
    // caller must be ready for that.
    Call(OnRewardDisplayFail, CurRewardScene);
    return;
  }
  provider->ShowRewarded(rewardedUnitId, RewardADSceneName(scene));
}

void ADUtility::ShowInterstitial(InterstitialADScene scene, InterstitialCallback onDisplay,
                                 InterstitialCallback onDisplayFail, InterstitialCallback onHide) {
  MarkInAD();
  CurInterstitialScene = scene;
  OnInterstitialDisplay = std::move(onDisplay);
  OnInterstitialDisplayFail = std::move(onDisplayFail);
  OnInterstitialHide = std::move(onHide);
  // This check also fails when there is no provider, which is why the next line uses Provider()
  // without testing it.
  if (!IsInterstitialCanShow()) return;
  Provider()->ShowInterstitial(interstitialUnitId, InterstitialADSceneName(scene));
}

void ADUtility::ReportRevenue(const ads::AdInfo& info, double revenue) {
  analytics::ReportingApp* app = CrashReportUtility::app();
  if (app == nullptr) return;  // the reporting SDK is not up (yet); the impression goes unreported
  app->LogEvent("ad_impression", analytics::Properties{{"ad_platform", std::string(kMediationPlatform)},
                                                       {"ad_source", info.networkName},
                                                       {"ad_unit_name", info.unitId},
                                                       {"ad_format", std::string(ads::AdFormatName(info.format))},
                                                       {"value", static_cast<float>(revenue)},  // the SDK stores floats
                                                       {"currency", std::string("USD")}});
}

bool ADUtility::IsRewardeAdCanShow() const {
  ads::AdProvider* provider = Provider();
  return provider != nullptr && provider->IsReady(rewardedUnitId);
}

bool ADUtility::IsInterstitialCanShow() const {
  ads::AdProvider* provider = Provider();
  return provider != nullptr && provider->IsReady(interstitialUnitId);
}

bool ADUtility::IsOpenAdAvailable() const {
  // The advert is tested first, so loadTime counts only once a load has set it. Loaded at
  // 10:00:00, the advert is available at 13:59:59, with an age of 14399 seconds, and no longer at
  // 14:00:00.
  return ad.has_value() && Now().ToCivilSeconds() - loadTime.ToCivilSeconds() < kOpenAdLifetimeSeconds;
}

bool ADUtility::OpenAdMayCome() const {
  if (IsOpenAdAvailable()) return true;
  ads::AdProvider* provider = Provider();
  // Before InitAD the SDK is not initialised either, and without the flag the last line would take
  // that for a start in progress.
  if (provider == nullptr || !initStarted_) return false;
  return !provider->IsMobileAdsInitialized() || provider->IsLoading(AD_UNIT_ID);
}

void ADUtility::LoadOpenAd() {
  ads::AdProvider* provider = Provider();
  // An expired advert counts as unavailable, so it does not block the load that will replace it.
  if (provider == nullptr || IsOpenAdAvailable()) return;
  provider->Load(AD_UNIT_ID);
}

}  // namespace trilane
