#pragma once
// The advert facade over the two ad SDKs (ads::AdProvider): it starts both, keeps one rewarded
// video and one interstitial loaded with growing retry delays, and keeps an app-open advert. The
// SDK key and unit ids are the provider's settings (content/AdSettings.json), copied here when the
// object wakes; none is written in the code.
//
// A behaviour on a boot-scene object, alive for the whole process; Instance() is the first one
// created. Main thread only; every SDK answer arrives on the main thread.
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class ADUtility : public engine::Behaviour {
 public:
  ADUtility();
  ~ADUtility() override;
  static ADUtility* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

  // Starts both SDKs: the mobile ads SDK, which then loads an app-open advert, and the mediation
  // SDK (key, verbose logging off, the banner's pause parameter, banner refresh stopped), which
  // then loads a rewarded video and an interstitial. Called once by start-up; a second call is
  // logged and ignored.
  void InitAD();

  bool IsRewardeAdCanShow() const;
  bool IsInterstitialCanShow() const;
  // An app-open advert is held and was loaded less than 4 hours ago (engine clock).
  bool IsOpenAdAvailable() const;
  // Loads an app-open advert unless one is available (or one is loading).
  void LoadOpenAd();

  // Settings (from the provider's settings).
  std::string sdkKey;
  std::string rewardedUnitId;
  std::string interstitialUnitId;
  std::string bannerUnitId;
  std::string appOpenUnitId;  // not used
  std::string AD_UNIT_ID;     // the app-open advert of the mobile ads SDK
  std::string nativeAdUnitId;

  int32_t rewardedRetryAttempt = 0;
  int32_t interstitialRetryAttempt = 0;
  std::optional<ads::AdInfo> ad;  // the app-open advert held
  bool isShowingAd = false;
  engine::DateTime loadTime;

  // Seconds before load attempt `attempt` (1, 2, ...) is repeated: 2, 4, ... up to 64.
  static double RetryDelay(int32_t attempt);

 private:
  void OnMediationInitialized(const ads::InitResult& result);
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void LoadRewardedAd();
  void LoadInterstitial();

  bool initStarted_ = false;
  static inline ADUtility* instance_ = nullptr;
};

}  // namespace trilane
