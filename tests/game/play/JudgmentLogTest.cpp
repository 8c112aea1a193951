#include "game/play/JudgmentLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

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

// A hit's offset is signed with one decimal; what rounds to zero is +0.0, and a value that is no
// number is written as zero rather than breaking the line's shape.
TEST(JudgmentLog, AHitsOffsetIsSignedWithOneDecimal) {
  test_support::TempFolder dir;
  const std::string path = dir.Path() + "/judgments.log";
  struct Case {
    double ms;
    const char* shown;
  };
  const Case cases[] = {{16.6667, "+16.7"}, {-3.45, "-3.5"}, {-0.04, "+0.0"}, {0.0, "+0.0"}, {250.0, "+250.0"},
                        {std::nan(""), "+0.0"}};
  {
    JudgmentLog judgments;
    ASSERT_TRUE(judgments.Open(path));
    for (const Case& c : cases) judgments.Write(1, 0, 1, "tap", "Prefect", 100, 1, 3, c.ms);
  }
  std::ifstream in(path);
  for (const Case& c : cases) {
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, std::string("frame=1 index=0 lane=1 kind=tap result=Prefect score=100 combo=1 hp=3 offsetMs=") + c.shown);
  }
}

}  // namespace
}  // namespace trilane
