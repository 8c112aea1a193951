// The ad facade as the panels use it: rewarded videos for a placement (a reward only for a video
// watched to its end, the failure callback when none is loaded), interstitials under their
// cool-down, and the paid-impression report.
#include <gtest/gtest.h>

#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/NativeAdPanel.h"
#include "game/startup/Launch.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/SimulatedAdOverlay.h"
#include "platform/ads/SimulatedBanner.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane {
namespace {

constexpr double kFrame = 1.0 / 60;

// Drives the facade and the controller against the simulated provider, one fixed frame at a time.
// Callbacks land in calls_ in the order they run, so a test can compare the whole sequence. ads_
// must be set before StartAds, which starts the services with it.
class AdFacadeTest : public test::ServicesTest {
 protected:
  // Starts the game with the fill mode of `ads_`, the facade and the controller, and runs until
  // the first loads have answered.
  void StartAds() {
    Start(services_test::DefaultNow(), "");
    engine::GameObject* boot = engine::GameObject::Create("Ads", nullptr);
    facade_ = boot->AddComponent<ADUtility>();
    controller_ = boot->AddComponent<AdvertisingVideoController>();
    facade_->InitAD();
    // The first loads can only begin once the provider is up, so the two waits are added together.
    Frames(provider().settings().initFrames + provider().settings().loadFrames, kFrame);
  }
  ads::AdProvider& provider() { return services_->adProvider(); }
  // The added 0.5 rounds to the nearest frame. Without it a product such as 5.9999 would be cut to
  // 5 frames and the wait would fall short.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5), kFrame); }

  // PlayAdvertising with every callback recorded by name.
  void PlayVideo() {
    // Builds a callback that appends its own name. It keeps only the pointer, which is fine for
    // the string literals passed here.
    auto note = [this](const char* what) { return [this, what] { calls_.push_back(what); }; };
    controller_->PlayAdvertising(RewardADScene::Death_Resurrection, note("rewards"), note("filail"), note("display"),
                                 note("hide"), note("displayFilail"));
  }
  void PlayInterstitial() {
    controller_->PlayInsetScreenAdvertising(InterstitialADScene::Death_Return_Settle, "AdSettleFail",
                                            [this] { calls_.push_back("insetScreenReward"); });
  }
  // Asks for an interstitial and returns whether one came up. One that shows is played past its
  // full time and closed, which starts the cool-down for the next call. In both cases the
  // continuation callback must run exactly once, or the player would be stuck on the way to the
  // results.
  bool InterstitialShows() {
    calls_.clear();
    PlayInterstitial();
    Frames(2, kFrame);
    const bool shown = provider().showing() != nullptr;
    if (shown) {
      Seconds(provider().settings().interstitialSeconds + 0.1);
      provider().showing()->Close();
      Frames(2, kFrame);
    }
    EXPECT_EQ(calls_, std::vector<std::string>{"insetScreenReward"}) << "the flow goes on either way";
    return shown;
  }
  // Scores the first n of three songs, so n may be at most 3. Songs are scored by name, so
  // ScoreSongs(2) after ScoreSongs(1) leaves two scored songs and not three.
  void ScoreSongs(int n) {
    const char* songs[] = {"CoffinDanceMeme", "NeonDrift", "LowTide"};
    for (int i = 0; i < n; ++i) store_->SetMaxScore(songs[i], 1000);
  }

  ADUtility* facade_ = nullptr;
  AdvertisingVideoController* controller_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(AdFacadeTest, AVideoWatchedToItsEndRewardsAndOneClosedEarlyOnlyHides) {
  StartAds();
  ASSERT_TRUE(facade_->IsRewardeAdCanShow());
  // The placement's data is handed over before the video is asked for. The reward uses it for the
  // Ads_Return record and then clears adsType.
  controller_->PlayAdvertisingDataTrack("AdRevive", "NeonDrift", SceneType::Internal);
  PlayVideo();
  Frames(2, kFrame);
  ASSERT_NE(provider().showing(), nullptr);
  // The extra 0.1 s takes the video clearly past its end, so that rounding in the summed frame
  // times cannot leave it just short.
  Seconds(provider().settings().rewardedSeconds + 0.1);
  provider().showing()->Close();
  Frames(2, kFrame);
  EXPECT_EQ(calls_, (std::vector<std::string>{"display", "rewards", "hide"}));
  EXPECT_TRUE(controller_->adsType.empty()) << "the ad type is spent by the reward";
  EXPECT_EQ(services_test::RecordsOf(Records(), "track", "Ads_Return").size(), 1u);

  // The hide reloaded the video at once.
  Frames(provider().settings().loadFrames, kFrame);
  ASSERT_TRUE(facade_->IsRewardeAdCanShow());
  calls_.clear();
  PlayVideo();
  Frames(2, kFrame);
  // Closed at half its length, the second video still reports display and hide, but no reward may
  // come between them.
  Seconds(provider().settings().rewardedSeconds / 2);
  provider().showing()->Close();
  Frames(2, kFrame);
  EXPECT_EQ(calls_, (std::vector<std::string>{"display", "hide"}));
}

TEST_F(AdFacadeTest, WithoutAFillTheVideoRunsThePlacementsFailureCallback) {
  ads_ = "nofill";
  StartAds();
  // Only the failure to load is reported. The display failure callback stays silent, because no
  // video was there to be displayed.
  PlayVideo();
  Frames(2, kFrame);
  EXPECT_EQ(calls_, std::vector<std::string>{"filail"});
  EXPECT_EQ(provider().showing(), nullptr);
}

TEST_F(AdFacadeTest, InterstitialsWaitForTwoScoredSongsAnd46SecondsBetweenThem) {
  StartAds();
  ScoreSongs(1);
  EXPECT_FALSE(InterstitialShows()) << "one scored song";
  ScoreSongs(2);
  EXPECT_TRUE(InterstitialShows()) << "the first of the process";
  // The next interstitial must be loaded before the cool-down is tested. Otherwise the refusal at
  // 45 s could come from an empty slot and would prove nothing about the wait.
  Frames(provider().settings().loadFrames, kFrame);
  ASSERT_TRUE(facade_->IsInterstitialCanShow());
  const engine::DateTime closed = engine_->clock().Now();
  engine_->clock().Set(closed.AddSeconds(45));
  EXPECT_FALSE(InterstitialShows()) << "45 s after the last one closed";
  // The 46 s still count from the last close, so the refused request at 45 s must not have started
  // the wait again.
  engine_->clock().Set(closed.AddSeconds(46));
  EXPECT_TRUE(InterstitialShows()) << "46 s after";
}

TEST_F(AdFacadeTest, APaidImpressionIsReportedOnceTheReportingSdkIsUp) {
  StartAds();
  // The report goes through this component's app, which needs a few frames to come up, so app() is
  // checked before the video is played.
  engine::GameObject::Create("CrashReportUtility", nullptr)->AddComponent<CrashReportUtility>();
  Frames(3, kFrame);
  ASSERT_NE(CrashReportUtility::app(), nullptr);
  PlayVideo();
  Frames(2, kFrame);
  // The video has run for only two frames and is still open, so the impression is reported when it
  // is displayed and not when it ends.
  const nlohmann::json report = Last("report_event", "ad_impression");
  ASSERT_FALSE(report.is_null());
  // The record is searched as text, so the check does not depend on how the parameters are nested.
  const std::string dump = report.dump();
  for (const std::string& expected :
       {provider().settings().networkName, provider().settings().rewardedUnitId, std::string("USD"),
        std::string("rewarded"), std::string("ad_platform")})
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << " in " << dump;
}

TEST_F(AdFacadeTest, TheBannerIsAStripAtTheBottomUntilHiddenAndComesBackAfterASceneChange) {
  StartAds();
  engine::GameObject::Create("CrashReportUtility", nullptr)->AddComponent<CrashReportUtility>();
  Frames(3, kFrame);
  facade_->ShowBanner();
  // A second call while the strip is up must not count as another show, hence the single
  // impression record below.
  facade_->ShowBanner();
  Frames(2, kFrame);
  ads::SimulatedBanner* strip = provider().bannerStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->placement(), "Trilane_Banner_Placement");
  EXPECT_TRUE(provider().IsBannerAutoRefreshOn(facade_->bannerUnitId));
  EXPECT_EQ(services_test::RecordsOf(Records(), "report_event", "ad_impression").size(), 1u) << "one per show";

  engine_->scenes().Register("Home", 1, nullptr);
  engine_->scenes().LoadScene("Home");
  Frames(2, kFrame);
  // The strip is fetched again because the scene change brings a new one, which has to belong to
  // the new active scene. The earlier pointer must not be used after the load.
  ASSERT_NE(provider().bannerStrip(), nullptr);
  EXPECT_EQ(provider().bannerStrip()->gameObject()->scene(), engine_->scenes().activeScene());

  facade_->HideBanner();
  Frames(1, kFrame);
  EXPECT_EQ(provider().bannerStrip(), nullptr);
  EXPECT_FALSE(provider().IsBannerShown());
  EXPECT_FALSE(provider().IsBannerAutoRefreshOn(facade_->bannerUnitId));
}

TEST_F(AdFacadeTest, BackInTheForegroundTheAppOpenAdvertShowsOnlyWhileFresh) {
  StartAds();
  ASSERT_TRUE(facade_->IsOpenAdAvailable());
  const engine::DateTime loaded = facade_->loadTime;
  // The limit is 4 * 3600 = 14400 s after loadTime. At exactly that age the advert is refused, and
  // at 14340 s it still shows. Passing false to OnApplicationPause stands for the return to the
  // foreground.
  engine_->clock().Set(loaded.AddSeconds(4 * 3600));
  facade_->OnApplicationPause(false);
  Frames(2, kFrame);
  EXPECT_EQ(provider().showing(), nullptr) << "loaded 4 hours ago";

  engine_->clock().Set(loaded.AddSeconds(4 * 3600 - 60));
  facade_->OnApplicationPause(false);
  Frames(2, kFrame);
  ASSERT_NE(provider().showing(), nullptr) << "loaded 3 h 59 min ago";
  EXPECT_TRUE(facade_->isShowingAd);
  EXPECT_EQ(services_test::RecordsOf(Records(), "track", "Ads_Splash").size(), 1u);
  provider().showing()->Close();
  // Two frames let the close take effect, and the rest cover the complete load of the next advert.
  Frames(2 + provider().settings().loadFrames, kFrame);
  EXPECT_FALSE(facade_->isShowingAd);
  EXPECT_TRUE(facade_->IsOpenAdAvailable()) << "a new one was loaded after the close";
}

TEST_F(AdFacadeTest, TheNativeAdvertShowsItsPanelOnlyIfTheResultsScreenStillWantsIt) {
  StartAds();
  auto* panel = engine::GameObject::Create("NativeAdPanel", nullptr)->AddComponent<NativeAdPanel>();
  Frames(1, kFrame);
  ASSERT_FALSE(panel->gameObject()->activeSelf()) << "hidden at creation";

  panel->ShowNativeAD();
  // The panel is closed while the load is still under way. The answer is kept in advert() but must
  // not open the panel again.
  panel->HideNativeAD();
  Frames(provider().settings().loadFrames, kFrame);
  EXPECT_TRUE(panel->advert().has_value());
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "closed before the advert came";

  panel->ShowNativeAD();
  Frames(provider().settings().loadFrames, kFrame);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // One record after two loads means that the advert which arrived behind the closed panel was not
  // reported as shown.
  EXPECT_EQ(services_test::RecordsOf(Records(), "track", "Ads_Native").size(), 1u);
}

TEST_F(AdFacadeTest, AVideoMarksTheGameAsInAnAdvertAndTheDebugSwitchGrantsWithoutOne) {
  StartAds();
  // An inactive object: the launch object's flags without its start-up.
  engine::GameObject* holder = engine::GameObject::Create("Launch", nullptr);
  // The object must be inactive before Launch is added, as an active one would run the start-up.
  // Launch::Instance() is set all the same.
  holder->SetActive(false);
  Launch* launch = holder->AddComponent<Launch>();
  ASSERT_EQ(Launch::Instance(), launch);

  PlayVideo();
  // Read before any frame has run: the flag is raised inside the call and does not wait for the
  // video to appear.
  EXPECT_TRUE(launch->InAD());
  Frames(2, kFrame);
  provider().showing()->Close();
  // Waiting for the reload makes sure a video is ready again, so that its absence at the end is
  // due to the debug switch and not to an empty slot.
  Frames(2 + provider().settings().loadFrames, kFrame);

  // Cleared by hand so that the later check of the flag speaks for the debug path alone.
  launch->InAD(false);
  launch->isDebug = true;
  calls_.clear();
  PlayVideo();
  EXPECT_EQ(calls_, std::vector<std::string>{"rewards"}) << "at once, inside the call";
  EXPECT_FALSE(launch->InAD());
  Frames(2, kFrame);
  EXPECT_EQ(provider().showing(), nullptr);
}

}  // namespace
}  // namespace trilane
