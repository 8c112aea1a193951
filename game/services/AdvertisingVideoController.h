#pragma once
// The advert layer the panels call: a rewarded video or an interstitial for a placement, with the
// placement's analytics reports, the interstitial cool-down and Launch's debug switch (which
// grants every placement without an advert).
//
// Interstitial cool-down: none is shown while fewer than 2 songs have a best score; after that
// the first of the process is allowed, and the next only once 46 whole seconds (engine clock)
// have passed since the last one closed.
//
// A behaviour on a boot-scene object alive for the whole process; Instance() is the first one
// created. Main thread only; every callback runs on the main thread on a later frame.
#include <functional>
#include <optional>
#include <string>

#include "game/data/GameEnums.h"
#include "game/services/ADUtility.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class AdvertisingVideoController : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  AdvertisingVideoController();
  ~AdvertisingVideoController() override;
  static AdvertisingVideoController* Instance() { return instance_; }

  // Remembers the ad type, the song and whether today is the install day for the next video's
  // reports ("Ads_Click", "Ads_Suc", "Ads_Return").
  void PlayAdvertisingDataTrack(const std::string& adsType, const std::string& musicName, SceneType sceneType);
  // Plays a rewarded video for a placement. `rewards` runs only when the video was watched to its
  // end; `filail` when no video is loaded; `display`, `hide` and `displayFilail` as the video is
  // shown, closed or fails to show. Any callback may be empty.
  void PlayAdvertising(RewardADScene scene, Callback rewards, Callback filail, Callback display, Callback hide,
                       Callback displayFilail);
  // Plays an interstitial for a placement if the cool-down allows and one is loaded;
  // `insetScreenReward` runs once the flow is over, shown or not.
  void PlayInsetScreenAdvertising(InterstitialADScene scene, const std::string& name, Callback insetScreenReward);

  // Whether interstitials are held back now (see above).
  bool InterstitialInCD() const;
  // Records that an interstitial has just closed (engine clock, in memory only).
  void InterstitialDisplayed();

  std::string adsType;
  std::string musicName;
  bool isNew = false;

 private:
  static bool IsDebug();
  void InterstitialShown(const std::string& name);

  std::optional<engine::DateTime> lastInterstitial_;
  static inline AdvertisingVideoController* instance_ = nullptr;
};

}  // namespace trilane
