// Start-up of the outside services through their game objects: attribution with its conversion
// data, crash reporting's default instance, and the two ad SDKs with their first loads.
#include "game/services/ADUtility.h"
#include "game/services/AttributionUtility.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

class SdkStartTest : public ServicesTest {};

TEST_F(SdkStartTest, AttributionStartsWithTheShippedSettingsAndTheInstallStatusBecomesTheLatestSource) {
  Start(services_test::DefaultNow(), "");
  auto* attribution = engine::GameObject::Create("AttributionUtility", nullptr)->AddComponent<AttributionUtility>();
  EXPECT_FALSE(attribution->devKey.empty());
  EXPECT_TRUE(attribution->getConversionData);
  AnalyticsUtility::AttributionTrack_Level(3);  // before the start: held
  Frames(4, 1.0 / 60);
  EXPECT_TRUE(services_->attribution().IsStarted());
  // The whole object is compared, so any further property in the record would fail the test.
  EXPECT_EQ(Last("user_set", "")["properties"], (nlohmann::json{{"Latest_Source", "Organic"}}));
  EXPECT_TRUE(log_.Has("didReceiveConversionData {"));
  EXPECT_EQ(services_test::RecordsOf(Records(), "attribution_event", "").size(), 2u);
  // Nothing of the settings' key is written.
  EXPECT_EQ(services_test::ReadText(folder_.File("analytics.jsonl")).find(attribution->devKey), std::string::npos);
}

TEST_F(SdkStartTest, ConversionDataWithoutAStatusLeaveTheLatestSourceAlone) {
  Start(services_test::DefaultNow(), "");
  // Built without a game object, so only the callback itself runs, with no start of the service.
  AttributionUtility listener;
  listener.onConversionDataSuccess(R"({"media_source":"x"})");
  // Text that cannot be parsed has to be swallowed: it may neither throw nor write a user_set
  // record.
  listener.onConversionDataSuccess("not json");
  EXPECT_TRUE(services_test::RecordsOf(Records(), "user_set", "").empty());
}

TEST_F(SdkStartTest, CrashReportingKeepsItsInstanceOnceTheCheckHasAnswered) {
  Start(services_test::DefaultNow(), "");
  engine::GameObject::Create("CrashReportUtility", nullptr)->AddComponent<CrashReportUtility>();
  // The instance is not there straight after the component is added; the check answers on a later
  // frame.
  EXPECT_EQ(CrashReportUtility::app(), nullptr);
  Frames(3, 1.0 / 60);
  ASSERT_NE(CrashReportUtility::app(), nullptr);
  EXPECT_EQ(CrashReportUtility::app(), services_->crashReporter().DefaultInstance());
  // Stop destroys the services, and the static accessor must not keep pointing at the instance
  // they held.
  Stop();
  EXPECT_EQ(CrashReportUtility::app(), nullptr);  // the service is gone
}

TEST_F(SdkStartTest, InitAdLoadsARewardedVideoAnInterstitialAndAnAppOpenAdvertOnLaterFrames) {
  Start(services_test::DefaultNow(), "");
  auto* ads = engine::GameObject::Create("ADUtility", nullptr)->AddComponent<ADUtility>();
  ASSERT_EQ(ADUtility::Instance(), ads);
  EXPECT_EQ(ads->rewardedUnitId, services_->adProvider().settings().rewardedUnitId);
  ads->InitAD();
  ads->InitAD();
  // A repeated call only warns.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "InitAD was called again"), 1);
  EXPECT_FALSE(ads->IsRewardeAdCanShow());
  ads::AdProvider& provider = services_->adProvider();
  EXPECT_FALSE(provider.verboseLogging());
  EXPECT_EQ(provider.BannerExtraParameter(ads->bannerUnitId, "allow_pause_auto_refresh_immediately"), "true");
  EXPECT_FALSE(provider.IsBannerAutoRefreshOn(ads->bannerUnitId));

  const int settle = provider.settings().initFrames + provider.settings().loadFrames;
  // Stopping one frame short pins the moment of readiness: the video is not available at settle -
  // 1 frames and is available at settle.
  Frames(settle - 1, 1.0 / 60);
  EXPECT_FALSE(ads->IsRewardeAdCanShow());
  Frames(1, 1.0 / 60);
  EXPECT_TRUE(ads->IsRewardeAdCanShow());
  EXPECT_TRUE(ads->IsInterstitialCanShow());
  EXPECT_TRUE(ads->IsOpenAdAvailable());

  // An app-open advert counts for four hours after its load.
  engine_->clock().Set(ads->loadTime.AddSeconds(4 * 3600 - 1));
  EXPECT_TRUE(ads->IsOpenAdAvailable());
  engine_->clock().Set(ads->loadTime.AddSeconds(4 * 3600));
  EXPECT_FALSE(ads->IsOpenAdAvailable());
}

TEST_F(SdkStartTest, FailedLoadsAreRetriedAfterGrowingDelaysUntilTheyFill) {
  ads_ = "nofill";
  Start(services_test::DefaultNow(), "");
  auto* ads = engine::GameObject::Create("ADUtility", nullptr)->AddComponent<ADUtility>();
  ads->InitAD();
  ads::AdProvider& provider = services_->adProvider();
  const int settle = provider.settings().initFrames + provider.settings().loadFrames;
  // Frames of 0.1 s keep the retry waits short to run: ten of them make a second.
  Frames(settle, 0.1);
  EXPECT_FALSE(ads->IsRewardeAdCanShow());
  // The first load has failed once, so the next try is due after RetryDelay(1), which is 2 s.
  EXPECT_EQ(ads->rewardedRetryAttempt, 1);
  EXPECT_EQ(ads->interstitialRetryAttempt, 1);
  // 2 s is 20 frames of 0.1 s; the 21st leaves room for rounding, and the load then takes its own
  // frames.
  Frames(21 + provider.settings().loadFrames, 0.1);  // 2 s, then the load
  EXPECT_EQ(ads->rewardedRetryAttempt, 2);
  // Switched while the second retry is still waiting, so that the load after the 4 s delay is the
  // first to succeed.
  provider.SetFillMode(ads::FillMode::Fill);
  Frames(41 + provider.settings().loadFrames, 0.1);  // 4 s, then the load
  EXPECT_TRUE(ads->IsRewardeAdCanShow());
  // A successful load sets the count back to 0, so a later failure starts again from the 2 s
  // delay.
  EXPECT_EQ(ads->rewardedRetryAttempt, 0);

  // The delay is 2 to the power of the attempt, with the attempt capped at 6: 5 gives 32 s, 6
  // gives 64 s, and 7 and 30 stay at 64 s.
  const std::pair<int, double> delays[] = {{1, 2}, {2, 4}, {5, 32}, {6, 64}, {7, 64}, {30, 64}};
  for (auto [attempt, seconds] : delays) EXPECT_EQ(ADUtility::RetryDelay(attempt), seconds) << attempt;
}

TEST_F(SdkStartTest, ABadFillModeIsReadAsFillAndSaidInTheLog) {
  ads_ = "sometimes";
  Start(services_test::DefaultNow(), "");
  // An unknown mode does not stop start-up.
  EXPECT_EQ(services_->adProvider().fillMode(), ads::FillMode::Fill);
  EXPECT_TRUE(log_.Has("\"sometimes\" is not fill, nofill or fail"));
}

}  // namespace
}  // namespace trilane::test
