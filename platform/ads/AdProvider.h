#pragma once
// The simulated ad provider: the desktop's mediation SDK (rewarded videos, interstitials, banner)
// and mobile ads SDK (app-open and native adverts) in one object, configured from AdSettings and
// answering by its FillMode.
//
// Each SDK is initialised with a completion callback, answered `initFrames` frames later; the
// mediation SDK needs its key set first, or it answers with a failure. Loads are by unit id (the
// ids of the settings; any other is refused as unknown) and are answered `loadFrames` frames later
// through the listener of the unit's format: Fill holds a loaded advert for the unit until it is
// loaded again, NoFill answers error 204, Fail error -1. A unit already loading is not asked twice.
// Every answer comes on the main thread at the start of a frame (PreUpdate), never inside the
// call that asked for it.
//
// One provider at a time: the constructor sets Instance(), the destructor clears it (dropping
// unanswered requests). Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdListener.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FillMode.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Engine;
}

namespace ads {

class SimulatedAdOverlay;
class SimulatedBanner;

class AdProvider {
 public:
  using InitCallback = std::function<void(const InitResult&)>;

  AdProvider(AdSettings settings, FillMode mode);
  ~AdProvider();
  AdProvider(const AdProvider&) = delete;
  AdProvider& operator=(const AdProvider&) = delete;

  static AdProvider* Instance() { return instance_; }

  const AdSettings& settings() const { return settings_; }
  FillMode fillMode() const { return mode_; }
  // Answers given from now on follow the new mode; loaded adverts stay loaded.
  void SetFillMode(FillMode mode) { mode_ = mode; }

  // Mediation SDK.
  void SetSdkKey(const std::string& key) { sdkKey_ = key; }
  void SetVerboseLogging(bool on) { verbose_ = on; }
  bool verboseLogging() const { return verbose_; }
  void SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
  std::string BannerExtraParameter(const std::string& unitId, const std::string& key) const;
  void StartBannerAutoRefresh(const std::string& unitId);
  void StopBannerAutoRefresh(const std::string& unitId);
  bool IsBannerAutoRefreshOn(const std::string& unitId) const;
  void InitializeMediation(InitCallback done);
  bool IsMediationInitialized() const { return mediationReady_; }

  // Mobile ads SDK.
  void InitializeMobileAds(InitCallback done);
  bool IsMobileAdsInitialized() const { return mobileReady_; }

  // Both.
  void SetListener(AdFormat format, AdListener listener);
  void SetShowListener(AdFormat format, ShowListener listener);
  void Load(const std::string& unitId);
  bool IsReady(const std::string& unitId) const;
  bool IsLoading(const std::string& unitId) const;
  // The loaded advert of a unit, if any.
  std::optional<AdInfo> Loaded(const std::string& unitId) const;
  // Shows the loaded rewarded video / interstitial of the unit in a full-screen overlay, with
  // `placement` as its placement text (logged with the unit, never shown: the overlay shows the
  // next creative of AdCreative's set). The listener of the format hears displayed (with the paid
  // impression) on the next frame, or display failed when nothing is loaded, another advert is in
  // front or there is no scene to show it in. Showing uses up the loaded advert. False when the
  // show failed (the failure still comes through the listener).
  bool ShowRewarded(const std::string& unitId, const std::string& placement);
  bool ShowInterstitial(const std::string& unitId, const std::string& placement);
  // The mobile ads SDK's app-open advert, shown the same way (with the interstitial's countdown).
  bool ShowAppOpen(const std::string& unitId);
  // The banner: created with its placement and background, then shown (a strip at the bottom of
  // the active scene with the next creative, recreated in the next scene after a change of scene;
  // the show logs the unit and the placement), hidden, destroyed.
  // A banner of an unknown or non-banner unit is refused (logged, false). The banner's paid
  // impressions come through the banner's show listener (onRevenuePaid), one per show.
  bool CreateBanner(const std::string& unitId, const std::string& placement, engine::Color background);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  void DestroyBanner(const std::string& unitId);
  bool IsBannerShown() const { return bannerShown_; }
  // The strip on screen now, if any.
  SimulatedBanner* bannerStrip() const { return bannerStrip_; }

  // The full-screen advert in front, if any.
  SimulatedAdOverlay* showing() const { return showing_; }

  // The format a unit id of the settings serves; none for an unknown id.
  std::optional<AdFormat> FormatOf(const std::string& unitId) const;

 private:
  struct Pending {
    long long due;
    std::function<void()> answer;
    std::string loadingUnit;  // empty for an initialisation
  };
  void Post(int frames, std::string loadingUnit, std::function<void()> answer);
  void Tick();
  // Hooks Tick into the running engine's frames; false without an engine.
  bool HookFrames();
  void AnswerLoad(const std::string& unitId);
  void Verbose(const std::string& line) const;
  bool ShowFullScreen(AdFormat format, const std::string& unitId, const std::string& placement);
  void FailShow(AdFormat format, AdInfo info, AdError error);
  const ShowListener* ShowListenerOf(AdFormat format) const;
  // The creatives in turn, over every full-screen advert and banner show.
  const AdCreative& NextCreative();

  inline static AdProvider* instance_ = nullptr;

  AdSettings settings_;
  FillMode mode_;
  std::string sdkKey_;
  bool verbose_ = true;  // the SDKs start talkative; the game turns it off
  bool mediationReady_ = false;
  bool mobileReady_ = false;
  std::map<std::string, std::map<std::string, std::string>> bannerParameters_;
  std::map<std::string, bool> bannerAutoRefresh_;
  std::map<AdFormat, AdListener> listeners_;
  std::map<AdFormat, ShowListener> showListeners_;
  std::map<std::string, AdInfo> loaded_;
  std::vector<Pending> pending_;
  engine::Engine* engine_ = nullptr;
  int hookId_ = 0;
  long long ticks_ = 0;
  SimulatedAdOverlay* showing_ = nullptr;
  size_t creativeTurn_ = 0;
  struct Banner {
    std::string unitId;
    std::string placement;
    engine::Color background;
    AdCreative creative;  // chosen at each show
  };
  std::optional<Banner> banner_;
  bool bannerShown_ = false;
  SimulatedBanner* bannerStrip_ = nullptr;
  void KeepBannerOnScreen();
  void CloseBannerStrip();
};

}  // namespace ads
