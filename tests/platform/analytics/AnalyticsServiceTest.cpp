// The analytics service: dynamic super properties on every event, profile updates, and the
// SDK's own automatic app events.
#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsService.h"
#include "tests/platform/analytics/ServiceTestSupport.h"

namespace analytics {
namespace {

using services_test::LogCapture;
using services_test::ReadRecords;
using services_test::RecordsOf;
using services_test::TempFolder;

// Drives the analytics service over a real log in a fresh folder and checks the records that end
// up in analytics.jsonl. The tests call the service, in one case also stepping and pausing the
// engine, then read the file back and pick records by kind and event name. Members are built in
// declaration order and destroyed in reverse, so the folder exists before the log is opened on it,
// and the service goes before the log it was built on.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // Reads the file afresh on each call, so the result is a snapshot: records written later need
  // another call.
  std::vector<nlohmann::json> Records() const { return ReadRecords(folder_.File("analytics.jsonl")); }

  TempFolder folder_;
  LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = services_test::MakeEngine(services_test::DefaultNow());
  AnalyticsLog analyticsLog_{folder_.Path(), {}};
  AnalyticsService service_{analyticsLog_};
};

TEST_F(AnalyticsServiceTest, TheProviderIsAskedOnEveryEventAndEachRegistrationIsRecorded) {
  Properties dynamic{{"Name", ""}, {"Levelid", 0}, {"IsNew", true}};
  int asked = 0;
  // Captures by reference, so the edits to `dynamic` between calls show up in whatever the
  // provider returns next.
  auto provider = [&] {
    ++asked;
    return dynamic;
  };
  service_.SetDynamicSuperProperties(provider);
  service_.Track("Login", {{"LogType", "App"}});
  dynamic.Set("Levelid", 12);
  dynamic.Set("Name", "Song12");
  // Registering the same provider again asks it once more and writes a second super_properties
  // record, this time with Levelid 12.
  service_.SetDynamicSuperProperties(provider);
  service_.Track("Level_In", {{"InType", "login"}});
  service_.Track("Level_Start", {});

  EXPECT_EQ(asked, 5);  // two registrations, three events
  auto records = Records();
  auto registrations = RecordsOf(records, "super_properties", "");
  ASSERT_EQ(registrations.size(), 2u);
  EXPECT_EQ(registrations[0]["properties"]["Levelid"], 0);
  EXPECT_EQ(registrations[1]["properties"]["Levelid"], 12);
  EXPECT_EQ(registrations[1]["types"]["IsNew"], "bool");
  auto tracks = RecordsOf(records, "track", "");
  ASSERT_EQ(tracks.size(), 3u);
  // Login was tracked before the edits, so its record keeps Levelid 0 and the empty Name. An empty
  // string is recorded, not dropped.
  EXPECT_EQ(tracks[0]["super"]["Levelid"], 0);
  EXPECT_EQ(tracks[0]["super"]["Name"], "");
  EXPECT_EQ(tracks[1]["super"]["Levelid"], 12);
  EXPECT_EQ(tracks[2]["super"]["Name"], "Song12");
  EXPECT_EQ(tracks[2]["super_types"]["IsNew"], "bool");

  // With an empty provider the next event has no "super" key at all, rather than an empty object.
  service_.SetDynamicSuperProperties({});
  service_.Track("Leave_Game", {});
  EXPECT_FALSE(RecordsOf(Records(), "track", "Leave_Game")[0].contains("super"));
}

TEST_F(AnalyticsServiceTest, AProviderThatTracksAnEventOfItsOwnDoesNotRecurse) {
  // The provider runs inside Track and calls Track itself. If that inner call asked the provider
  // again, the two would call each other until the stack ran out; the inner event must still be
  // written.
  service_.SetDynamicSuperProperties([this] {
    service_.Track("Inner", {});
    return Properties{{"Mode", "Normal"}};
  });
  service_.Track("Outer", {});
  auto records = Records();
  EXPECT_EQ(RecordsOf(records, "track", "Outer")[0]["super"]["Mode"], "Normal");
  EXPECT_FALSE(RecordsOf(records, "track", "Inner").empty());
}

TEST_F(AnalyticsServiceTest, ProfileUpdatesAreRecordedByKindAndAddTakesNumbersOnly) {
  // A date is recorded as ISO text, and the "types" object beside it keeps the fact that it was a
  // datetime.
  EXPECT_TRUE(service_.UserSetOnce({{"First_LoginTime", engine::DateTime{2026, 12, 22, 10, 0, 0, 0}}}));
  EXPECT_TRUE(service_.UserSet({{"PhoneModel", service_.DeviceModel()}}));
  EXPECT_TRUE(service_.UserAdd({{"Coins", -80}}));
  // The refused update returns false, logs one error and writes nothing, which is why a single
  // user_add record is expected below.
  EXPECT_FALSE(service_.UserAdd({{"Coins", "eighty"}}));
  EXPECT_TRUE(service_.UserUnset("NewLastPage"));
  EXPECT_FALSE(service_.Track("", {}));

  auto records = Records();
  auto once = RecordsOf(records, "user_set_once", "");
  ASSERT_EQ(once.size(), 1u);
  EXPECT_EQ(once[0]["properties"]["First_LoginTime"], "2026-12-22T10:00:00");
  EXPECT_EQ(once[0]["types"]["First_LoginTime"], "datetime");
  ASSERT_EQ(RecordsOf(records, "user_add", "").size(), 1u);
  EXPECT_EQ(RecordsOf(records, "user_add", "")[0]["properties"]["Coins"], -80);
  EXPECT_EQ(RecordsOf(records, "user_unset", "")[0]["property"], "NewLastPage");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "needs a number"), 1);
  EXPECT_TRUE(service_.DeviceModel().starts_with("Desktop"));
  EXPECT_FALSE(service_.OsVersion().empty());
}

TEST_F(AnalyticsServiceTest, AutomaticEventsFollowTheApplicationInAndOutOfTheForeground) {
  service_.SetDynamicSuperProperties([] { return Properties{{"IsNew", true}}; });
  service_.EnableAutoTrack(AutoTrackEvents::All());
  // Thirty frames of 0.1 s give the first stretch in the foreground its 3.0 s.
  for (int i = 0; i < 30; ++i) engine_->RunFrame(0.1);
  engine_->SendApplicationPause(true);
  // This frame passes while paused and must not count: the last app_end reports 0.1 s, not 0.2 s.
  engine_->RunFrame(0.1);
  engine_->SendApplicationPause(false);
  engine_->RunFrame(0.1);
  engine_->Quit();

  auto autos = RecordsOf(Records(), "auto_track", "");
  std::vector<std::string> names;
  for (const auto& r : autos) names.push_back(r["event"]);
  // Pausing closes a stretch with app_end, resuming opens another with app_start marked as a
  // resume, and quitting closes that one too.
  EXPECT_EQ(names, (std::vector<std::string>{"app_install", "app_start", "app_end", "app_start", "app_end"}));
  EXPECT_EQ(autos[1]["properties"]["resume"], false);
  EXPECT_NEAR(autos[2]["properties"]["duration"].get<double>(), 3.0, 1e-3);
  EXPECT_EQ(autos[3]["properties"]["resume"], true);
  EXPECT_NEAR(autos[4]["properties"]["duration"].get<double>(), 0.1, 1e-3);
  EXPECT_EQ(autos[2]["super"]["IsNew"], true);
}

TEST(AnalyticsAutoTrackTest, AnInstallThatRanBeforeSendsNoInstallEvent) {
  TempFolder folder;
  LogCapture capture;
  auto engine = services_test::MakeEngine(services_test::DefaultNow());
  // Each pass builds and destroys its own log and service over the same folder, as two starts of
  // one install would. Both send app_start, but just the first sends app_install.
  for (int run = 0; run < 2; ++run) {
    AnalyticsLog log(folder.Path(), {});
    AnalyticsService service(log);
    service.EnableAutoTrack(AutoTrackEvents::All());
  }
  auto installs = RecordsOf(ReadRecords(folder.File("analytics.jsonl")), "auto_track", "app_install");
  EXPECT_EQ(installs.size(), 1u);
  EXPECT_EQ(RecordsOf(ReadRecords(folder.File("analytics.jsonl")), "auto_track", "app_start").size(), 2u);
}

}  // namespace
}  // namespace analytics
