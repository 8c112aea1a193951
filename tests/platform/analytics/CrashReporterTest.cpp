// The crash reporting service: the dependency check, the default instance's typed events, and
// the record an uncaught exception leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/CrashReporter.h"
#include "tests/platform/analytics/ServiceTestSupport.h"

namespace analytics {
namespace {

using services_test::LogCapture;
using services_test::ReadRecords;
using services_test::RecordsOf;
using services_test::TempFolder;

// Follows the crash reporter from its dependency check to the record of a crash. A check is
// requested, one frame is run so that its answer can arrive, and the default instance is then
// expected only if the check succeeded. The crash itself happens in a child process, which hands
// its result to the test through analytics.jsonl in the shared folder.
class CrashReporterTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  LogCapture log_;
  std::unique_ptr<engine::Engine> engine_ = services_test::MakeEngine(services_test::DefaultNow());
};

TEST_F(CrashReporterTest, TheCheckAnswersOnTheNextFrameAndThenTheDefaultInstanceLogsTypedEvents) {
  AnalyticsLog log(folder_.Path(), {});
  CrashReporter reporter(log);
  std::optional<DependencyStatus> status;
  reporter.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status.has_value());
  EXPECT_EQ(reporter.DefaultInstance(), nullptr);
  engine_->RunFrame(1.0 / 60);
  // Comparing the optional with a value also fails when it is empty, so a callback that never ran
  // is caught here.
  ASSERT_EQ(status, DependencyStatus::Available);
  ASSERT_NE(reporter.DefaultInstance(), nullptr);

  EXPECT_TRUE(reporter.DefaultInstance()->LogEvent(
      "ad_impression", {{"ad_platform", "Simulated"}, {"value", 0.0125f}, {"currency", "USD"}}));
  auto events = RecordsOf(ReadRecords(folder_.File("analytics.jsonl")), "report_event", "ad_impression");
  ASSERT_EQ(events.size(), 1u);
  // Widened to double, 0.0125f is about 0.0125000002, which would not equal 0.0125. The float
  // therefore has to be written in its short decimal form.
  EXPECT_EQ(events[0]["properties"]["value"].get<double>(), 0.0125);
  EXPECT_EQ(events[0]["types"]["value"], "float");
}

TEST_F(CrashReporterTest, ALogThatCannotBeWrittenFailsTheCheckAndLeavesNoInstance) {
  // Nothing can be created beneath a regular file, so using one as the log's folder makes writing
  // fail whatever the user's permissions.
  std::ofstream(folder_.File("plain-file")) << "x";
  AnalyticsLog log(folder_.File("plain-file"), {});
  CrashReporter reporter(log);
  std::optional<DependencyStatus> status;
  reporter.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
  engine_->RunFrame(1.0 / 60);
  EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
  EXPECT_EQ(reporter.DefaultInstance(), nullptr);
}

void TerminateWithAnException(const std::string& folder) {
  AnalyticsLog log(folder, {});
  CrashReporter reporter(log);
  // An empty callback is accepted; the frame run next completes the check before anything is
  // thrown.
  reporter.CheckAndFixDependenciesAsync({});
  engine::Engine::Instance()->RunFrame(1.0 / 60);
  try {
    throw std::runtime_error("lane index out of range");
  } catch (...) {
    // Called inside the handler, while the exception is still current and its text can be read.
    // Letting it escape instead would have GoogleTest catch it, and the process would not die.
    std::terminate();
  }
}

TEST_F(CrashReporterTest, AnUncaughtExceptionLeavesACrashRecord) {
  // The empty pattern accepts any error output. The child aborts without running destructors, so
  // the folder remains for the parent to read.
  EXPECT_DEATH(TerminateWithAnException(folder_.Path()), "");
  auto crashes = RecordsOf(ReadRecords(folder_.File("analytics.jsonl")), "crash", "");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0]["reason"], "uncaught exception: lane index out of range");
}

}  // namespace
}  // namespace analytics
