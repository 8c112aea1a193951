// Full-screen adverts of the simulated provider: the overlay's countdown gates the close button,
// the reward comes only for a video watched to its end, and every answer comes on a later frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "platform/ads/AdProvider.h"
#include "platform/ads/SimulatedAdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/platform/analytics/ServiceTestSupport.h"
#include "tests/support/TestPaths.h"

namespace ads {
namespace {

// Frame length in seconds; Seconds and the countdown loop below convert with it, so it must match
// the step passed to RunFrame.
constexpr double kFrame = 1.0 / 60;

// Starts each test with a provider whose mediation SDK is up and whose rewarded and interstitial
// units are loaded. Listener answers are written to events_ as short strings, so a test can
// compare their kind and their order in one check.
class AdShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AdSettings::LoadFile(std::string(TRILANE_SOURCE_DIR) + "/content/AdSettings.json", "ADUtility",
                                     settings_, error))
        << error;
    // Short countdowns keep the frame counts small. They are set before the provider is built from
    // these settings.
    settings_.rewardedSeconds = 2;
    settings_.interstitialSeconds = 1;
    provider_ = std::make_unique<AdProvider>(settings_, FillMode::Fill);
    provider_->SetSdkKey(settings_.sdkKey);
    provider_->InitializeMediation({});
    Frames(settings_.initFrames);
    // One listener serves both formats, so the events of either kind land in the same ordered
    // list.
    ShowListener record;
    record.onDisplayed = [this](const AdInfo& i) { events_.push_back("displayed " + i.placement); };
    record.onDisplayFailed = [this](const AdInfo&, const AdError& e) {
      events_.push_back("failed " + std::to_string(e.code));
    };
    record.onHidden = [this](const AdInfo&) { events_.push_back("hidden"); };
    record.onRewarded = [this](const AdInfo&) { events_.push_back("rewarded"); };
    // Revenue is kept apart from events_, so the expected event lists do not have to mention it.
    record.onRevenuePaid = [this](const AdInfo& i, double revenue) {
      revenue_ = revenue;
      network_ = i.networkName;
    };
    provider_->SetShowListener(AdFormat::Rewarded, record);
    provider_->SetShowListener(AdFormat::Interstitial, record);
    provider_->Load(settings_.rewardedUnitId);
    provider_->Load(settings_.interstitialUnitId);
    Frames(settings_.loadFrames);
    ASSERT_TRUE(provider_->IsReady(settings_.rewardedUnitId));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }
  // Rounds to the nearest frame. Without the added half, a quotient such as 119.999 for 2 s would
  // be truncated to 119 frames instead of 120.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  // A tap: down and up pushed together, seen over the next two frames.
  void Tap(engine::Vector2 p) {
    engine_->input().Push({0, engine::TouchPhase::Began, p});
    engine_->input().Push({0, engine::TouchPhase::Ended, p});
    Frames(3);
  }
  // The text of every run the next frame draws.
  std::vector<std::string> DrawnTexts() {
    engine::DrawList list;
    engine_->BeginFrame(kFrame);
    engine_->Render(list);
    engine_->EndFrame();
    std::vector<std::string> texts;
    for (const engine::TextRun& run : list.texts) texts.push_back(run.text);
    return texts;
  }
  // Finds a part of the open overlay by its path and returns the middle of its screen rectangle,
  // for use as a tap point. The null test comes first in the condition, so a missing overlay fails
  // the expectation instead of being dereferenced.
  engine::Vector2 CenterOf(const char* path) {
    engine::GameObject* root = engine_->scenes().activeScene()->FindRoot("SimulatedAdOverlay");
    EXPECT_NE(root, nullptr);
    engine::Rect r;
    EXPECT_TRUE(root != nullptr && engine::ScreenRectOf(root->FindChild(path), r));
    return r.center();
  }

  // Members are destroyed in reverse order, so the provider goes before the engine it runs on and
  // the log capture goes last.
  services_test::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = services_test::MakeEngine(services_test::DefaultNow());
  AdSettings settings_;
  std::unique_ptr<AdProvider> provider_;
  std::vector<std::string> events_;
  double revenue_ = 0;
  std::string network_;
};

TEST_F(AdShowTest, AWatchedVideoClosedByTapRewardsBeforeHidingAndReportsItsImpression) {
  ASSERT_TRUE(provider_->ShowRewarded(settings_.rewardedUnitId, "Death_Resurrection"));
  EXPECT_TRUE(events_.empty()) << "nothing is answered inside the call";
  EXPECT_FALSE(provider_->IsReady(settings_.rewardedUnitId)) << "the show uses up the loaded video";
  Frames(1);
  EXPECT_EQ(events_, std::vector<std::string>{"displayed Death_Resurrection"});
  // The impression is paid when the advert is displayed, not when it is closed, so the revenue is
  // already there after one frame.
  EXPECT_DOUBLE_EQ(revenue_, settings_.impressionRevenue);
  EXPECT_EQ(network_, settings_.networkName);

  // The game is paused (time scale 0) while the advert runs; the countdown does not care.
  engine_->time().timeScale = 0;
  // The button object exists from the start and is merely inactive, so the same pointer can be
  // checked again after the countdown.
  engine::GameObject* closeButton = provider_->showing()->closeButton();
  EXPECT_FALSE(closeButton->activeSelf()) << "no close button during the countdown";
  // Where it will be: the top right corner.
  Tap({static_cast<float>(engine_->screenWidth()) - 60, static_cast<float>(engine_->screenHeight()) - 60});
  EXPECT_NE(provider_->showing(), nullptr) << "the corner is dead during the countdown";
  // A full countdown's worth of frames on top of those already run, so the countdown is certainly
  // over although the time scale is still 0.
  Seconds(settings_.rewardedSeconds);
  EXPECT_TRUE(closeButton->activeSelf());
  Tap(CenterOf("closeButton"));
  Frames(2);
  EXPECT_EQ(provider_->showing(), nullptr);
  // The order matters to a listener that acts on hiding: the reward is known by the time hidden
  // arrives.
  EXPECT_EQ(events_, (std::vector<std::string>{"displayed Death_Resurrection", "rewarded", "hidden"}));
}

TEST_F(AdShowTest, ClosingEarlyGrantsNothing) {
  // Both ways out are tried at half time: the overlay's own skip button, and a Close call from
  // code.
  for (const char* how : {"skip button", "early close"}) {
    SCOPED_TRACE(how);
    events_.clear();
    // The first pass still has the video loaded by SetUp, but showing it uses it up, so the second
    // pass depends on this load.
    provider_->Load(settings_.rewardedUnitId);
    Frames(settings_.loadFrames);
    ASSERT_TRUE(provider_->ShowRewarded(settings_.rewardedUnitId, "Add_Hp"));
    Seconds(settings_.rewardedSeconds / 2);
    // Converted to a string because comparing two char pointers would compare addresses, not text.
    if (std::string(how) == "skip button") {
      Tap(CenterOf("skipButton"));
    } else {
      provider_->showing()->Close();
      Frames(2);
    }
    EXPECT_EQ(provider_->showing(), nullptr);
    // The missing "rewarded" is the point: leaving after 1 s of the 2 s video hides the advert and
    // nothing more.
    EXPECT_EQ(events_, (std::vector<std::string>{"displayed Add_Hp", "hidden"}));
  }
}

// The overlay's tap areas take only a touch that went down on them once they were shown, and
// never a lane key.
TEST_F(AdShowTest, TheTapAreasIgnoreLaneKeysAndTouchesFromBeforeTheyShowed) {
  ASSERT_TRUE(provider_->ShowRewarded(settings_.rewardedUnitId, "Death_Resurrection"));
  Frames(1);
  SimulatedAdOverlay* overlay = provider_->showing();
  engine::Input& input = engine_->input();
  // Places lane 0's key point on the middle of the skip button, so a key press treated as a touch
  // there would hit it.
  input.SetLaneKeyPoint(0, CenterOf("skipButton"));
  input.LaneKey(0, 0, true);
  Frames(1);
  input.LaneKey(0, 0, false);
  Frames(1);
  ASSERT_EQ(provider_->showing(), overlay) << "a lane key does not skip";

  // A finger that goes down on the corner in the frame the countdown runs out.
  const engine::Vector2 corner{static_cast<float>(engine_->screenWidth()) - 60,
                               static_cast<float>(engine_->screenHeight()) - 60};
  while (overlay->remainingSeconds() > kFrame + 1e-9) Frames(1);
  // The loop above stops with no more than one frame of countdown left, the 1e-9 absorbing
  // rounding in the subtraction. This touch is therefore pushed while the button is still hidden,
  // and the next frame both delivers it and ends the countdown.
  input.Push({0, engine::TouchPhase::Began, corner});
  Frames(1);
  ASSERT_EQ(provider_->showing(), overlay) << "the touch went down before the close button was there";
  // Confirms the situation the test is about. If the button were elsewhere or still hidden, the
  // overlay staying open would prove nothing.
  engine::Rect close;
  ASSERT_TRUE(overlay->closeButton()->activeSelf() && engine::ScreenRectOf(overlay->closeButton(), close) &&
              close.Contains(corner))
      << "the close button showed in that frame, under the finger";
  // Lifting the finger over the now visible button is not a tap on it, because the touch began
  // before it was shown.
  input.Push({0, engine::TouchPhase::Ended, corner});
  Frames(2);
  ASSERT_EQ(provider_->showing(), overlay) << "nor does its release close";

  // A fresh touch that goes down on the visible button does close it, and the reward for the full
  // video is still granted.
  Tap(CenterOf("closeButton"));
  EXPECT_EQ(provider_->showing(), nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"displayed Death_Resurrection", "rewarded", "hidden"}));
}

// Refused shows return false at once and report through onDisplayFailed one frame later. All three
// refusals here carry code -4, whatever the reason.
TEST_F(AdShowTest, ShowsThatCannotHappenFailOnTheNextFrame) {
  provider_->ShowRewarded(settings_.rewardedUnitId, "a");
  Frames(1);
  // Removes the first show's own event, leaving the list to the refusals.
  events_.clear();
  EXPECT_FALSE(provider_->ShowInterstitial(settings_.interstitialUnitId, "b")) << "one advert in front at a time";
  EXPECT_TRUE(provider_->IsReady(settings_.interstitialUnitId)) << "a refused show keeps the advert";
  EXPECT_FALSE(provider_->ShowRewarded(settings_.rewardedUnitId, "c")) << "the video was used up";
  EXPECT_FALSE(provider_->ShowRewarded(settings_.interstitialUnitId, "d")) << "a unit of another format";
  EXPECT_TRUE(events_.empty());
  Frames(1);
  // Three refusals made in one frame are each answered, none merged or dropped.
  EXPECT_EQ(events_, (std::vector<std::string>{"failed -4", "failed -4", "failed -4"}));
}

TEST_F(AdShowTest, AnInterstitialClosesWithoutRewardAfterItsCountdown) {
  ASSERT_TRUE(provider_->ShowInterstitial(settings_.interstitialUnitId, "Stop_Return_Settle"));
  // The extra 0.1 s gives 66 frames against a 60-frame countdown, so the check does not hang on
  // the exact last frame.
  Seconds(settings_.interstitialSeconds + 0.1);
  EXPECT_TRUE(provider_->showing()->countdownDone());
  Tap(CenterOf("closeButton"));
  Frames(1);
  // The countdown ran out in full, yet no "rewarded" appears: that event belongs to rewarded
  // videos.
  EXPECT_EQ(events_, (std::vector<std::string>{"displayed Stop_Return_Settle", "hidden"}));
}

TEST_F(AdShowTest, TheOverlayShowsTheSecondsLeftThenTheCloseButton) {
  ASSERT_TRUE(provider_->ShowRewarded(settings_.rewardedUnitId, "Add_Hp"));
  Seconds(0.5);
  // Matches a whole text run. A substring search for "2" would also be satisfied by "Reward in 2
  // s".
  auto has = [](const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  // Copied, because it is still needed after the overlay that owns the creative has closed.
  const std::string advertiser = provider_->showing()->creative().advertiser;
  std::vector<std::string> texts = DrawnTexts();
  EXPECT_TRUE(has(texts, advertiser));
  // Seconds are rounded up, so the number stays at 2 until no more than 1 s is left.
  EXPECT_TRUE(has(texts, "2")) << "1.5 s left shows as 2";
  EXPECT_TRUE(has(texts, "Reward in 2 s"));
  // Brings the total to more than 2.5 s, well past the 2 s video.
  Seconds(settings_.rewardedSeconds);
  texts = DrawnTexts();
  EXPECT_FALSE(has(texts, "0")) << "the close button takes the countdown's place";
  EXPECT_TRUE(has(texts, "Reward earned"));
  EXPECT_TRUE(provider_->showing()->closeButton()->activeSelf());
  provider_->showing()->Close();
  Frames(2);
  EXPECT_FALSE(has(DrawnTexts(), advertiser));
}

TEST_F(AdShowTest, AnAdvertShowsAnAdvertisersCopyAndOnlyTheLogNamesItsPlacement) {
  provider_->SetVerboseLogging(false);  // as the game runs it
  // SetUp brings up mediation alone; app open adverts need this second SDK before they can load.
  provider_->InitializeMobileAds({});
  Frames(settings_.initFrames);
  provider_->Load(settings_.appOpenAdUnitId);
  Frames(settings_.loadFrames);
  struct Case {
    AdFormat format;
    std::string unitId;
    std::string placement;
  };
  const Case cases[] = {{AdFormat::Rewarded, settings_.rewardedUnitId, "Activites"},
                        {AdFormat::Interstitial, settings_.interstitialUnitId, "Stop_Return_Settle"},
                        {AdFormat::AppOpen, settings_.appOpenAdUnitId, ""}};
  // Collects the advertiser of each show; a repeated one would leave fewer than three entries.
  std::set<std::string> advertisers;
  for (const Case& c : cases) {
    SCOPED_TRACE(AdFormatName(c.format));
    log_.Clear();
    // An app open show takes no placement, which is why its case has an empty one and its log line
    // says "without a placement".
    const bool shown = c.format == AdFormat::Rewarded       ? provider_->ShowRewarded(c.unitId, c.placement)
                       : c.format == AdFormat::Interstitial ? provider_->ShowInterstitial(c.unitId, c.placement)
                                                            : provider_->ShowAppOpen(c.unitId);
    ASSERT_TRUE(shown);
    Frames(2);
    // Refers into the open overlay, so it may be used only until the Close at the end of this
    // pass.
    const AdCreative& creative = provider_->showing()->creative();
    advertisers.insert(creative.advertiser);
    std::vector<std::string> texts = DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), creative.advertiser), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), creative.copy), texts.end());
    for (const std::string& text : texts) {
      std::string lower = text;
      // Lower case lets "simulated" match however it is capitalised. The unsigned char parameter
      // keeps bytes above 127 from reaching tolower as negative values, which is undefined.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
      for (const std::string& internal : {c.unitId, std::string(AdFormatName(c.format)), std::string("simulated")})
        EXPECT_EQ(lower.find(internal), std::string::npos) << "\"" << text << "\" shows " << internal;
      // An empty string is found at position 0 of every text, so without this guard the app open
      // case would fail on each run.
      if (!c.placement.empty()) {
        EXPECT_EQ(text.find(c.placement), std::string::npos) << text;
      }
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, {std::string(AdFormatName(c.format)), c.unitId, "shown",
                                                   c.placement.empty() ? "without a placement" : "for placement " + c.placement}),
              1);
    // One advert may be in front at a time, so this one has to be gone before the next case can
    // show.
    provider_->showing()->Close();
    Frames(2);
  }
  EXPECT_EQ(advertisers.size(), 3u) << "each show is another advertiser's";
}

TEST_F(AdShowTest, ABannerHiddenAndShownAgainInOneFrameIsOneStripThatTheNextHideTakesAway) {
  // Counts the live strips by name among the scene's roots. Roots already marked destroyed are
  // skipped, since they can still be in the list; each match adds 1 through the bool.
  auto strips = [this] {
    int n = 0;
    for (const auto& root : engine_->scenes().activeScene()->roots())
      n += root->name == "SimulatedBanner" && !root->isDestroyed();
    return n;
  };
  const std::string& unit = settings_.bannerUnitId;
  auto show = [&](const char* placement) {
    ASSERT_TRUE(provider_->CreateBanner(unit, placement, engine::Color::Hex(0x000000, 1)));
    provider_->ShowBanner(unit);
  };
  auto hide = [&] {
    provider_->HideBanner(unit);
    provider_->DestroyBanner(unit);
  };
  show("first");
  Frames(2);
  EXPECT_EQ(strips(), 1);
  // One screen takes its banner down and the next puts one up, in the same frame.
  hide();
  // No frame runs between the hide and this show, so the old strip's removal and the new strip's
  // creation meet in the same frame.
  show("second");
  Frames(2);
  EXPECT_EQ(strips(), 1);
  EXPECT_TRUE(provider_->IsBannerShown());
  // A hide that reached the old strip instead of the new one would leave a banner behind, which
  // the last count would reveal.
  hide();
  Frames(2);
  EXPECT_EQ(strips(), 0) << "no strip is left on the screen";
}

}  // namespace
}  // namespace ads
