// The simulated ad provider: settings from the file, SDK initialisation answered on later frames,
// and loads by unit id answered by the fill mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/ads/AdProvider.h"
#include "platform/ads/SimulatedBanner.h"
#include "platform/engine/render/DrawList.h"
#include "tests/platform/analytics/ServiceTestSupport.h"
#include "tests/support/TestPaths.h"

namespace ads {
namespace {

using services_test::LogCapture;
using services_test::TempFolder;

// Reads the settings from the source tree, so the tests depend on the real content file. A failed
// load is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value; the caller then gets whatever s holds.
AdSettings ShippedSettings() {
  AdSettings s;
  std::string error;
  EXPECT_TRUE(AdSettings::LoadFile(std::string(TRILANE_SOURCE_DIR) + "/content/AdSettings.json", "ADUtility", s, error))
      << error;
  return s;
}

// Each test gets its own engine and a fresh copy of the shipped settings. Time moves only through
// the frames a test runs, in steps of 1/60 s, which lets the tests name the exact frame of an
// answer.
class AdProviderTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(1.0 / 60);
  }
  int Frame() const { return engine_->time().frameCount; }
  // Initialises both SDKs and runs until they have answered.
  void InitBoth(AdProvider& provider) {
    // The key has to be set before the mediation SDK is initialised, otherwise the answer is a
    // failure. The mobile ads SDK needs no key.
    provider.SetSdkKey(provider.settings().sdkKey);
    provider.InitializeMediation({});
    provider.InitializeMobileAds({});
    Frames(provider.settings().initFrames);
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_TRUE(provider.IsMediationInitialized());
    ASSERT_TRUE(provider.IsMobileAdsInitialized());
  }

  // Declared before the engine, so the capture is in place when the engine is built and is still
  // there when it is destroyed.
  LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = services_test::MakeEngine(services_test::DefaultNow());
  AdSettings settings_ = ShippedSettings();
};

TEST_F(AdProviderTest, TheShippedSettingsAreWellFormed) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // problems themselves.
  EXPECT_EQ(settings_.Problems(), std::vector<std::string>{});
  EXPECT_FALSE(settings_.rewardedUnitId.empty());
  EXPECT_NE(settings_.appOpenAdUnitId, settings_.nativeAdUnitId);
}

TEST_F(AdProviderTest, BadSettingsFilesAreRefusedWithTheReasonAndLeaveTheSettingsAlone) {
  TempFolder folder;
  struct Case {
    std::string text;
    const char* reason;
  };
  // The last case is valid JSON refused for its size alone: 17 characters of text plus 1048576
  // spaces make the 1048593 bytes named in the message.
  const Case cases[] = {
      {"{\"ADUtility\": {\"sdkKey\": 12}}", "\"sdkKey\" is not a string"},
      {"{\"Other\": {}}", "no section \"ADUtility\""},
      {"{\"ADUtility\": {\"loadFrames\": 0}}", "\"loadFrames\" is not a frame count"},
      {"{\"ADUtility\": {\"rewardedSeconds\": 0}}", "\"rewardedSeconds\" is not a number from"},
      {"{\"ADUtility\": {\"impressionRevenue\": \"1\"}}", "\"impressionRevenue\" is not a number from"},
      {"not json", "is not a JSON object"},
      {"{\"ADUtility\": {}}" + std::string(1 << 20, ' '), "ads.json is 1048593 bytes, over the 1 MiB limit for a settings file"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 80 characters because the last case is over a megabyte long.
    SCOPED_TRACE(c.text.substr(0, 80));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it. Opening it also truncates the file, leaving nothing of the previous case.
    std::ofstream(folder.File("ads.json")) << c.text;
    // Starts from good values, so a refused load that had overwritten the key would show in the
    // comparison below.
    AdSettings s = settings_;
    std::string error;
    EXPECT_FALSE(AdSettings::LoadFile(folder.File("ads.json"), "ADUtility", s, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(s.sdkKey, settings_.sdkKey);
  }
  std::string error;
  AdSettings s;
  EXPECT_FALSE(AdSettings::LoadFile(folder.File("missing.json"), "ADUtility", s, error));
  s.sdkKey = "short";
  s.rewardedUnitId = "822A2D1246E756A6";
  EXPECT_EQ(s.Problems().size(), 7u);  // everything but the empty ids is malformed too
}

TEST_F(AdProviderTest, InitialisationAnswersOnALaterFrameAndTheMediationSdkNeedsItsKey) {
  AdProvider provider(settings_, FillMode::Fill);
  std::optional<InitResult> mediation, mobile;
  int mediationFrame = -1;
  // Taken before the request, so the callback's own frame number can be checked as exactly
  // initFrames later.
  const int asked = Frame();
  provider.InitializeMediation([&](const InitResult& r) {
    mediation = r;
    mediationFrame = Frame();
  });
  provider.InitializeMobileAds([&](const InitResult& r) { mobile = r; });
  EXPECT_FALSE(mediation.has_value());
  Frames(settings_.initFrames);
  ASSERT_TRUE(mediation.has_value());
  EXPECT_EQ(mediationFrame, asked + settings_.initFrames);
  EXPECT_FALSE(mediation->success);  // no key set
  EXPECT_FALSE(provider.IsMediationInitialized());
  ASSERT_TRUE(mobile.has_value());
  EXPECT_TRUE(mobile->success);

  provider.SetSdkKey(settings_.sdkKey);
  // A failed initialisation can be repeated once the key is set. The variable still holds the
  // earlier failure, so a success below can only come from this second answer.
  provider.InitializeMediation([&](const InitResult& r) { mediation = r; });
  Frames(settings_.initFrames);
  EXPECT_TRUE(mediation->success);
  EXPECT_TRUE(provider.IsMediationInitialized());
}

TEST_F(AdProviderTest, TheFillModeDecidesWhatALoadAnswers) {
  struct Case {
    FillMode mode;
    bool ready;
    int code;
  };
  const Case cases[] = {{FillMode::Fill, true, 0}, {FillMode::NoFill, false, 204}, {FillMode::Fail, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FillModeName(c.mode));
    // A new provider for each mode, so no loaded advert carries over from the previous case.
    AdProvider provider(settings_, c.mode);
    InitBoth(provider);
    std::vector<std::string> loaded;
    std::vector<int> failed;
    // The two formats cover both SDKs: rewarded adverts go through mediation and app open adverts
    // through mobile ads, which is why InitBoth ran first.
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::AppOpen})
      provider.SetListener(format, {[&](const AdInfo& info) { loaded.push_back(info.unitId); },
                                    [&](const std::string&, const AdError& e) { failed.push_back(e.code); }});
    provider.Load(settings_.rewardedUnitId);
    provider.Load(settings_.rewardedUnitId);  // already loading: one answer
    provider.Load(settings_.appOpenAdUnitId);
    // One frame short of the answer: the unit still counts as loading and neither callback has
    // run. The next frame completes both loads.
    Frames(settings_.loadFrames - 1);
    EXPECT_TRUE(loaded.empty() && failed.empty());
    EXPECT_TRUE(provider.IsLoading(settings_.rewardedUnitId));
    Frames(1);
    EXPECT_EQ(provider.IsReady(settings_.rewardedUnitId), c.ready);
    EXPECT_EQ(provider.IsReady(settings_.appOpenAdUnitId), c.ready);
    // Three Load calls give two answers, one for each unit.
    EXPECT_EQ(loaded.size() + failed.size(), 2u);
    if (c.ready) {
      EXPECT_EQ(loaded, (std::vector<std::string>{settings_.rewardedUnitId, settings_.appOpenAdUnitId}));
      // The load time can be compared for equality because no frame has run since the answer.
      EXPECT_EQ(provider.Loaded(settings_.appOpenAdUnitId)->loadedAt, engine_->clock().Now());
    } else {
      EXPECT_EQ(failed, (std::vector<int>{c.code, c.code}));
    }
  }
}

TEST_F(AdProviderTest, LoadsBeforeTheirSdkIsUpOrOfUnknownUnitsFail) {
  AdProvider provider(settings_, FillMode::Fill);
  std::vector<int> failed;
  provider.SetListener(AdFormat::Interstitial, {{}, [&](const std::string&, const AdError& e) { failed.push_back(e.code); }});
  // Bringing up mobile ads alone does not help an interstitial, which waits on the mediation SDK.
  provider.InitializeMobileAds({});
  provider.Load(settings_.interstitialUnitId);  // the mediation SDK is not initialised
  provider.Load("0000000000000000");
  Frames(settings_.loadFrames);
  // Just the known unit reaches the listener, with code -3. The unknown id belongs to no format
  // whose listener could be told, so it is reported in the log.
  EXPECT_EQ(failed, std::vector<int>{-3});
  EXPECT_FALSE(provider.IsReady("0000000000000000"));
  EXPECT_TRUE(log_.Has("unknown ad unit 0000000000000000"));
}

TEST_F(AdProviderTest, TheBannerShowsAnAdvertisersCopyAndOnlyTheLogNamesItsPlacement) {
  AdProvider provider(settings_, FillMode::Fill);
  InitBoth(provider);
  provider.SetVerboseLogging(false);  // as the game runs it
  const std::string placement = "Trilane_Banner_Placement";
  ASSERT_TRUE(provider.CreateBanner(settings_.bannerUnitId, placement, engine::Color::Hex(0x000000, 1)));
  // Drops the lines from initialisation and CreateBanner, so the count below covers what
  // ShowBanner logs.
  log_.Clear();
  provider.ShowBanner(settings_.bannerUnitId);
  Frames(1);
  ASSERT_NE(provider.bannerStrip(), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, {"banner", settings_.bannerUnitId, "shown", "placement " + placement}), 1);

  engine::DrawList list;
  // Runs one frame by its separate steps instead of RunFrame, in order to collect the draw list
  // between its beginning and its end.
  engine_->BeginFrame(1.0 / 60);
  engine_->Render(list);
  engine_->EndFrame();
  std::vector<std::string> texts;
  for (const engine::TextRun& run : list.texts) texts.push_back(run.text);
  const AdCreative& creative = provider.bannerStrip()->creative();
  EXPECT_NE(std::find(texts.begin(), texts.end(), creative.advertiser), texts.end());
  for (const std::string& text : texts) {
    // Searches inside each drawn text, so an internal name is caught even as part of a longer
    // line.
    for (const std::string& internal : {placement, settings_.bannerUnitId, std::string("Simulated"), std::string("banner")})
      EXPECT_EQ(text.find(internal), std::string::npos) << "\"" << text << "\" shows " << internal;
  }
}

}  // namespace
}  // namespace ads
