// A rewarded offer as a panel makes it: the placement's reports, the answers handed back to the
// panel, none to a panel that has gone meanwhile, and the offer without an advert layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/RewardedOffer.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/SimulatedAdOverlay.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane {
namespace {

constexpr double kFrame = 1.0 / 60;

// Keeps the answers in the order they arrive, so a test can check their sequence as well as their
// presence.
struct OfferPanel : engine::Behaviour {
  std::vector<std::string> answers;
};

class RewardedOfferTest : public test::ServicesTest {
 protected:
  // Without the controller the ad facade still starts and loads; only the object that plays offers
  // is absent.
  void StartAds(bool withController) {
    Start(services_test::DefaultNow(), "");
    engine::GameObject* boot = engine::GameObject::Create("Ads", nullptr);
    ADUtility* facade = boot->AddComponent<ADUtility>();
    if (withController) boot->AddComponent<AdvertisingVideoController>();
    facade->InitAD();
    ads::AdProvider& provider = services_->adProvider();
    // Initialising and then loading take this many frames together; an offer made earlier would
    // find no video ready.
    Frames(provider.settings().initFrames + provider.settings().loadFrames, kFrame);
    panel_ = engine::GameObject::Create("OfferPanel", nullptr)->AddComponent<OfferPanel>();
  }
  void Offer() {
    // Each callback writes to the panel it is handed, not to a captured one, so an answer
    // delivered to the wrong panel would show up in that panel's list.
    auto note = [](const char* what) { return [what](OfferPanel& p) { p.answers.push_back(what); }; };
    RewardedOffer::Play<OfferPanel>(
        *panel_, {RewardADScene::Death_Resurrection, "AdRevive", "NeonDrift", "OfferPanel", "to revive with"},
        {note("success"), note("failure"), note("shown"), note("closed"), note("showFailed")});
  }
  // Watches the showing video to its end and closes it.
  void WatchToTheEnd() {
    ads::AdProvider& provider = services_->adProvider();
    // The extra 0.1 s makes up for the cast cutting off a part frame. A 5 s video, for instance,
    // would get about 306 frames.
    Frames(static_cast<int>((provider.settings().rewardedSeconds + 0.1) / kFrame), kFrame);
    // The video stays up after its full length until it is closed.
    ASSERT_NE(provider.showing(), nullptr);
    provider.showing()->Close();
    Frames(2, kFrame);
  }
  // The list is grouped by event name, not by time, so it shows which reports were written but not
  // their order. An entry reads like "Ads_Click:AdRevive:NeonDrift".
  std::vector<std::string> TrackedAdTypes() const {
    std::vector<std::string> out;
    for (const char* event : {"Ads_Click", "Ads_Suc", "Ads_Return"})
      for (const nlohmann::json& r : services_test::RecordsOf(Records(), "track", event))
        out.push_back(std::string(event) + ":" + r["properties"]["AdsType"].get<std::string>() + ":" +
                      r["properties"]["Name"].get<std::string>());
    return out;
  }

  // Owned by its game object; the pointer must not be used once that object is destroyed.
  OfferPanel* panel_ = nullptr;
};

TEST_F(RewardedOfferTest, WatchedVideoReportsThePlacementAndRewardsThePanel) {
  StartAds(true);
  Offer();
  Frames(2, kFrame);
  WatchToTheEnd();
  // The reward comes before the closing answer.
  EXPECT_EQ(panel_->answers, (std::vector<std::string>{"shown", "success", "closed"}));
  EXPECT_EQ(TrackedAdTypes(), (std::vector<std::string>{"Ads_Click:AdRevive:NeonDrift", "Ads_Suc:AdRevive:NeonDrift",
                                                        "Ads_Return:AdRevive:NeonDrift"}));
}

TEST_F(RewardedOfferTest, PanelGoneWhileTheVideoPlaysGetsNoAnswer) {
  StartAds(true);
  Offer();
  Frames(2, kFrame);
  ASSERT_EQ(panel_->answers, std::vector<std::string>{"shown"});
  // The panel's scene goes while the video covers the game; a new panel is made in its place.
  engine::GameObject::Destroy(panel_->gameObject());
  Frames(1, kFrame);
  // It has the same name and type as the old panel, so an answer routed by either would land here
  // and fail the test.
  OfferPanel* next = engine::GameObject::Create("OfferPanel", nullptr)->AddComponent<OfferPanel>();
  WatchToTheEnd();
  EXPECT_TRUE(next->answers.empty()) << "an answer for the old panel never reaches another one";
  EXPECT_EQ(services_test::RecordsOf(Records(), "track", "Ads_Return").size(), 1u) << "the video was still watched";
}

TEST_F(RewardedOfferTest, WithoutAnAdvertLayerTheOfferFailsAtOnceAndSaysWhy) {
  StartAds(false);
  Offer();
  // No frame has run since the offer: the failure is answered inside the call itself.
  EXPECT_EQ(panel_->answers, std::vector<std::string>{"failure"});
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, {"OfferPanel: no advert controller; no video to revive with"}), 1);
  EXPECT_TRUE(TrackedAdTypes().empty());
}

TEST_F(RewardedOfferTest, NoVideoLoadedAnswersFailure) {
  // Has to be set before StartAds, because Start copies it into the services' options.
  ads_ = "nofill";
  StartAds(true);
  Offer();
  Frames(2, kFrame);
  EXPECT_EQ(panel_->answers, std::vector<std::string>{"failure"});
  // The click is reported even when there is no video to show; success and return are not.
  EXPECT_EQ(TrackedAdTypes(), std::vector<std::string>{"Ads_Click:AdRevive:NeonDrift"});
}

}  // namespace
}  // namespace trilane
