// The attribution service: configuration checks, events held until the start, and conversion
// data kept per install and delivered on a later frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AttributionService.h"
#include "tests/platform/analytics/ServiceTestSupport.h"

namespace analytics {
namespace {

using services_test::LogCapture;
using services_test::ReadRecords;
using services_test::RecordsOf;
using services_test::TempFolder;

// Starts the attribution service over a temporary folder and checks what it tells a listener and
// what it writes to analytics.jsonl. RunOnce builds a log and an SDK, configures and starts the
// SDK, steps four frames and destroys both, so repeated calls act as repeated process starts
// sharing one folder. Files written to that folder beforehand play the part of what an earlier
// start left behind. The listener keeps each conversion answer with the frame it came on, and has
// to outlive the RunOnce it is passed to.
struct RecordingListener : ConversionListener {
  std::vector<std::string> successes, failures;
  int frameOfLastCall = -1;
  void onConversionDataSuccess(const std::string& data) override {
    successes.push_back(data);
    frameOfLastCall = engine::Engine::Instance()->time().frameCount;
  }
  void onConversionDataFail(const std::string& error) override {
    failures.push_back(error);
    frameOfLastCall = engine::Engine::Instance()->time().frameCount;
  }
  void onAppOpenAttribution(const std::string&) override {}
  void onAppOpenAttributionFailure(const std::string&) override {}
};

class AttributionServiceTest : public ::testing::Test {
 protected:
  // One start of the SDK as a process would do it, run for a few frames.
  void RunOnce(RecordingListener* listener) {
    AnalyticsLog log(folder_.Path(), {});
    AttributionService sdk(log, folder_.Path());
    // A failed ASSERT returns from RunOnce alone, not from the calling test, which goes on to its
    // own checks of the listener.
    ASSERT_TRUE(sdk.InitSdk("dev-key-not-for-logs", "app.trilane", listener));
    ASSERT_TRUE(sdk.StartSdk());
    // Conversion data come kConversionFrames frames after the start, so this loop must run at
    // least that many frames or the listener hears nothing.
    for (int i = 0; i < 4; ++i) engine_->RunFrame(1.0 / 60);
  }

  TempFolder folder_;
  LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = services_test::MakeEngine(services_test::DefaultNow());
};

TEST_F(AttributionServiceTest, ConversionDataArriveOnALaterFrameAndOnlyTheFirstStartIsAFirstLaunch) {
  RecordingListener first;
  engine_->RunFrame(1.0 / 60);
  // Taken before RunOnce, which advances the frame count itself.
  const int startFrame = engine_->time().frameCount;
  RunOnce(&first);
  ASSERT_EQ(first.successes.size(), 1u);
  EXPECT_EQ(first.frameOfLastCall, startFrame + AttributionService::kConversionFrames);
  auto data = nlohmann::json::parse(first.successes[0]);
  EXPECT_EQ(data["af_status"], "Organic");
  EXPECT_EQ(data["is_first_launch"], true);

  RecordingListener second;
  RunOnce(&second);
  ASSERT_EQ(second.successes.size(), 1u);
  // The folder already holds what the first start kept, so this start is no longer a first launch.
  EXPECT_EQ(nlohmann::json::parse(second.successes[0])["is_first_launch"], false);

  // A developer plays a paid install by editing the kept attribution.
  std::ofstream(folder_.File("attribution.json")) << R"({"af_status":"Non-organic","media_source":"test"})";
  RecordingListener third;
  RunOnce(&third);
  ASSERT_EQ(third.successes.size(), 1u);
  // The edited status comes through, which shows that the kept file is read at each start and not
  // replaced by a new "Organic" answer.
  EXPECT_EQ(nlohmann::json::parse(third.successes[0])["af_status"], "Non-organic");
}

TEST_F(AttributionServiceTest, UnreadableConversionDataAreReportedAsAFailureAndTheFileIsKept) {
  // The JSON breaks off where a value should follow, so it cannot be parsed. The temporary stream
  // closes at the end of the statement, so the bytes are on disk before the SDK starts.
  std::ofstream(folder_.File("attribution.json")) << "{\"af_status\": ";
  RecordingListener listener;
  RunOnce(&listener);
  EXPECT_TRUE(listener.successes.empty());
  ASSERT_EQ(listener.failures.size(), 1u);
  EXPECT_NE(listener.failures[0].find("attribution.json"), std::string::npos);
  // The damaged file must stay byte for byte as it was, not be overwritten with new conversion
  // data.
  EXPECT_EQ(services_test::ReadText(folder_.File("attribution.json")), "{\"af_status\": ");
}

// Records over their limit are refused unread, even when what they start with is valid: the
// install id is drawn again, the conversion data are reported as a failure and kept.
TEST_F(AttributionServiceTest, OversizedRecordsAreRefusedNamingTheFileAndTheLimit) {
  // The id takes 36 characters and the newline one more, so with 4096 spaces the file is 4133
  // bytes, 37 over the 4 KiB limit.
  std::ofstream(folder_.File("install_id")) << "0f8fad5b-d9cb-469f-a165-70867728950e\n" << std::string(4096, ' ');
  // The JSON text is 23 bytes, so with 1048576 spaces the file is 1048599 bytes. Parsers skip
  // trailing spaces, so the size alone is the reason to refuse it.
  std::ofstream(folder_.File("attribution.json")) << R"({"af_status":"Organic"})" << std::string(1 << 20, ' ');
  RecordingListener listener;
  RunOnce(&listener);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "install_id is 4133 bytes, over the 4 KiB limit for an identifier file"), 1);
  EXPECT_TRUE(listener.successes.empty());
  ASSERT_EQ(listener.failures.size(), 1u);
  EXPECT_NE(listener.failures[0].find("attribution.json is 1048599 bytes, over the 1 MiB limit"), std::string::npos)
      << listener.failures[0];
  EXPECT_TRUE(std::filesystem::exists(folder_.File("attribution.json")));
}

TEST_F(AttributionServiceTest, EventsBeforeTheStartAreHeldAndNoKeyIsEverWritten) {
  {
    // The inner block destroys the SDK and the log before the records are read for the final
    // checks.
    AnalyticsLog log(folder_.Path(), {});
    AttributionService sdk(log, folder_.Path());
    EXPECT_FALSE(sdk.StartSdk());  // not initialised
    EXPECT_FALSE(sdk.InitSdk("", "app.trilane", nullptr));
    // Both events are sent while no configuration has been accepted. They are held through
    // InitSdk, and it is StartSdk that lets them be written.
    sdk.SendEvent("af_Level", {});
    sdk.SendEvent("af_Level_3", {});
    ASSERT_TRUE(sdk.InitSdk("dev-key-not-for-logs", "app.trilane", nullptr));
    EXPECT_TRUE(RecordsOf(ReadRecords(folder_.File("analytics.jsonl")), "attribution_event", "").empty());
    ASSERT_TRUE(sdk.StartSdk());
    sdk.SetCustomerUserId(log.installId().value());
    sdk.SendEvent("af_skin3", {});
    // Runs past the frame on which conversion data are due, here with no listener to receive them.
    for (int i = 0; i < 4; ++i) engine_->RunFrame(1.0 / 60);
  }
  auto records = ReadRecords(folder_.File("analytics.jsonl"));
  auto events = RecordsOf(records, "attribution_event", "");
  ASSERT_EQ(events.size(), 3u);
  // The held events come first, in the order they were sent, followed by the one sent after the
  // start.
  EXPECT_EQ(events[0]["event"], "af_Level");
  EXPECT_EQ(events[1]["event"], "af_Level_3");
  EXPECT_EQ(events[2]["event"], "af_skin3");
  EXPECT_EQ(events[2]["values"], nlohmann::json::object());
  EXPECT_EQ(RecordsOf(records, "attribution_customer_user_id", "").size(), 1u);
  // Searches the raw text instead of parsed fields, so the key would be found in any record and
  // under any name.
  EXPECT_EQ(services_test::ReadText(folder_.File("analytics.jsonl")).find("dev-key"), std::string::npos);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "not configured"), 1);
}

}  // namespace
}  // namespace analytics
