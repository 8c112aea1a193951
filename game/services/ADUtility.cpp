#include "game/services/ADUtility.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr int64_t kOpenAdLifetimeSeconds = 4 * 60 * 60;

ads::AdProvider* Provider() { return ads::AdProvider::Instance(); }

engine::DateTime Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->clock().Now() : engine::DateTime{};
}

}  // namespace

ADUtility::ADUtility() {
  if (instance_ == nullptr) instance_ = this;
}

ADUtility::~ADUtility() {
  if (instance_ == this) instance_ = nullptr;
}

void ADUtility::Awake() {
  ads::AdProvider* provider = Provider();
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
  if (ads::AdProvider* provider = Provider())
    for (ads::AdFormat format : {ads::AdFormat::Rewarded, ads::AdFormat::Interstitial, ads::AdFormat::AppOpen})
      provider->SetListener(format, {});
}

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
  initStarted_ = true;

  provider->SetListener(ads::AdFormat::AppOpen,
                        {[this](const ads::AdInfo& info) {
                           ad = info;
                           loadTime = Now();
                         },
                         [](const std::string& unitId, const ads::AdError& error) {
                           engine::Log::Infof("App-open advert failed to load: {0} ({1})", error.message, error.code);
                         }});
  // The answers come frames later; this object may be gone by then.
  provider->InitializeMobileAds([self = this](const ads::InitResult&) {
    if (Instance() == self) self->LoadOpenAd();
  });

  provider->SetSdkKey(sdkKey);
  provider->InitializeMediation([self = this](const ads::InitResult& result) {
    if (Instance() == self) self->OnMediationInitialized(result);
  });
  provider->SetVerboseLogging(false);
  provider->SetBannerExtraParameter(bannerUnitId, "allow_pause_auto_refresh_immediately", "true");
  provider->StopBannerAutoRefresh(bannerUnitId);
}

void ADUtility::OnMediationInitialized(const ads::InitResult& result) {
  if (!result.success) {
    engine::Log::Error("ADUtility: the mediation SDK did not initialise: " + result.message);
    return;
  }
  InitializeRewardedAds();
  InitializeInterstitialAds();
}

void ADUtility::InitializeRewardedAds() {
  Provider()->SetListener(ads::AdFormat::Rewarded,
                          {[this](const ads::AdInfo&) { rewardedRetryAttempt = 0; },
                           [this](const std::string&, const ads::AdError&) {
                             ++rewardedRetryAttempt;
                             StartSequence(engine::TimeMode::Unscaled,
                                           {engine::Step::Wait(RetryDelay(rewardedRetryAttempt)),
                                            engine::Step::Do([this] { LoadRewardedAd(); })});
                           }});
  LoadRewardedAd();
}

void ADUtility::InitializeInterstitialAds() {
  Provider()->SetListener(ads::AdFormat::Interstitial,
                          {[this](const ads::AdInfo&) { interstitialRetryAttempt = 0; },
                           [this](const std::string&, const ads::AdError&) {
                             ++interstitialRetryAttempt;
                             StartSequence(engine::TimeMode::Unscaled,
                                           {engine::Step::Wait(RetryDelay(interstitialRetryAttempt)),
                                            engine::Step::Do([this] { LoadInterstitial(); })});
                           }});
  LoadInterstitial();
}

void ADUtility::LoadRewardedAd() {
  if (ads::AdProvider* provider = Provider()) provider->Load(rewardedUnitId);
}

void ADUtility::LoadInterstitial() {
  if (ads::AdProvider* provider = Provider()) provider->Load(interstitialUnitId);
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
  return ad.has_value() && Now().ToCivilSeconds() - loadTime.ToCivilSeconds() < kOpenAdLifetimeSeconds;
}

void ADUtility::LoadOpenAd() {
  ads::AdProvider* provider = Provider();
  if (provider == nullptr || IsOpenAdAvailable()) return;
  provider->Load(AD_UNIT_ID);
}

}  // namespace trilane
