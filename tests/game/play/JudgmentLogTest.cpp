#include "game/play/JudgmentLog.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace trilane {
namespace {

// A device that takes the open but no write (a full disk) must not pass for a written log.
TEST(JudgmentLog, AFailedWriteIsReportedOnceAndTheLogStopsWriting) {
  test_support::LogCapture log;
  JudgmentLog judgments;
  ASSERT_TRUE(judgments.Open("/dev/full"));
  EXPECT_FALSE(judgments.failed());
  judgments.Write(10, 0, 1, "tap", "Prefect", 100, 1, 3);
  EXPECT_TRUE(judgments.failed());
  judgments.Write(11, 1, 2, "tap", "Great", 150, 2, 3);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Judgment log", "/dev/full", "No space left on device"}), 1);
}

TEST(JudgmentLog, AFolderCannotBeOpened) {
  test_support::LogCapture log;
  test_support::TempFolder dir;
  JudgmentLog judgments;
  EXPECT_FALSE(judgments.Open(dir.Path()));
  EXPECT_FALSE(judgments.IsOpen());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Judgment log", dir.Path()}), 1);
}

}  // namespace
}  // namespace trilane
