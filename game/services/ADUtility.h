#pragma once
// The advert facade over the two ad SDKs (ads::AdProvider): it starts both, keeps one rewarded
// video and one interstitial loaded with growing retry delays, keeps an app-open advert, shows
// the full-screen adverts for the caller of the moment and reports their paid impressions. The
// SDK key and unit ids are the provider's settings (content/AdSettings.json), copied here when the
// object wakes; none is written in the code.
//
// A behaviour on a boot-scene object, alive for the whole process; Instance() is the first one
// created. Main thread only; every SDK answer arrives on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

// Rewarded-video placements; the name of a value is the placement text given to the SDK.
enum class RewardADScene : int32_t {
  Unlock_Main_Level = 0,
  Unlock_Settle_Level = 1,
  Unlock_Settle_Next_Level = 2,
  Death_Resurrection = 3,
  Add_Hp = 4,
  Diamond_Collection = 5,
  Shop_Diamond_Collection = 6,
  Daily_Reward = 7,
  New_Song_Recommendation = 8,
  Star_Double_Rewards = 9,
  Lucky_Turntable = 10,
  Settle_Gold_Coin_Chest = 11,
  Settle_Diamond_Chest = 12,
  Settle_Lucky_Turntable = 13,
  Unlock_Scene_Theme = 14,
  Settle_Skin = 15,
  Skin_Store = 16,
  Level_Progress_Reward = 17,
  Login_Reward = 18,
  Push_Reward = 19,
  Challenge_Level = 20,
  Activites = 21,
  Monopoly = 22,
  GoldUI = 23,
  PlayDice = 24,
};

// Interstitial placements, named the same way.
enum class InterstitialADScene : int32_t {
  StartUI_Return_Home = 0,
  Stop_Return_Settle = 1,
  Death_Return_Settle = 2,
  Game_Success_Return_Settle = 3,
};

// "Unknown" for a value outside the enumeration.
const char* RewardADSceneName(RewardADScene scene);
const char* InterstitialADSceneName(InterstitialADScene scene);

class ADUtility : public engine::Behaviour {
 public:
  ADUtility();
  ~ADUtility() override;
  static ADUtility* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;
  // Back in the foreground: shows the app-open advert when one is available, none is showing and
  // the start-up loading screen is not on its first loading ("Ads_Splash" "AdSplashBack").
  void OnApplicationPause(bool paused) override;

  // Starts both SDKs: the mobile ads SDK, which then loads an app-open advert, and the mediation
  // SDK (key, verbose logging off, the banner's pause parameter, banner refresh stopped), which
  // then loads a rewarded video and an interstitial. Called once by start-up; a second call is
  // logged and ignored.
  void InitAD();

  using RewardCallback = std::function<void(RewardADScene)>;
  using InterstitialCallback = std::function<void(InterstitialADScene)>;

  // Marks that an advert the game started is in front (Launch's InAD), keeps the scene and the
  // callbacks (replacing the previous caller's) and shows the loaded rewarded video with the
  // scene's name as placement. Without a loaded video the display-failed callback comes on a
  // later frame. The reward callback runs only when the video was watched to its end, before hide.
  void ShowRewardedAd(RewardADScene scene, RewardCallback onDisplay, RewardCallback onDisplayFail,
                      RewardCallback onHide, RewardCallback onRewarded);
  // The same for an interstitial, except that without a loaded one nothing happens (no callback).
  void ShowInterstitial(InterstitialADScene scene, InterstitialCallback onDisplay,
                        InterstitialCallback onDisplayFail, InterstitialCallback onHide);

  // The banner at the bottom on a black strip, placed as "<product name>_Banner_Placement"
  // (spaces of the name as '_'), with automatic refresh; HideBanner stops the refresh, hides and
  // destroys it.
  void ShowBanner();
  void HideBanner();

  using Callback = std::function<void()>;
  // Shows the app-open advert if one is available and none is showing; `dismiss` runs when it
  // closes, `failed` when it cannot be shown. Either may be empty. False when nothing was shown.
  bool ShowAdIfAvailable(Callback dismiss, Callback failed);

  bool IsRewardeAdCanShow() const;
  bool IsInterstitialCanShow() const;
  // An app-open advert is held and was loaded less than 4 hours ago (engine clock).
  bool IsOpenAdAvailable() const;
  // Loads an app-open advert unless one is available (or one is loading).
  void LoadOpenAd();
  // An app-open advert is available or may still come: the mobile ads SDK is starting (it asks
  // for one once it is up) or a load waits for its answer. False without an ad provider, before
  // InitAD, and once a load has come back without one (no fill, an error) until another is asked.
  bool OpenAdMayCome() const;

  // The application's product name, as the banner placement names it.
  std::string productName = "Trilane";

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

  // The current full-screen advert's caller (only the last caller's callbacks are held).
  RewardADScene CurRewardScene = RewardADScene::Unlock_Main_Level;
  RewardCallback OnRewardDisplay;
  RewardCallback OnRewardDisplayFail;
  RewardCallback OnRewardHide;
  RewardCallback OnRewardRewarded;
  InterstitialADScene CurInterstitialScene = InterstitialADScene::StartUI_Return_Home;
  InterstitialCallback OnInterstitialDisplay;
  InterstitialCallback OnInterstitialDisplayFail;
  InterstitialCallback OnInterstitialHide;
  // The app-open advert's caller.
  Callback OnOpenAdDismiss;
  Callback OnOpenAdFailed;

  // Seconds before load attempt `attempt` (1, 2, ...) is repeated: 2, 4, ... up to 64.
  static double RetryDelay(int32_t attempt);

 private:
  void OnMediationInitialized(const ads::InitResult& result);
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void LoadRewardedAd();
  void LoadInterstitial();
  // Logs "ad_impression" to the crash and analytics reporting SDK, once that SDK is up.
  static void ReportRevenue(const ads::AdInfo& info, double revenue);
  static void MarkInAD();

  bool initStarted_ = false;
  static inline ADUtility* instance_ = nullptr;
};

}  // namespace trilane
