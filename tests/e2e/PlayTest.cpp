// A song played as a player meets it: the real program, headless, auto-played or driven by a
// recorded input file, checked through its RESULT line and its judgment log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/TrilaneRun.h"
#include "tests/support/TestPaths.h"

namespace trilane::e2e {
namespace {

TEST(Play, AutoplayedGuideSongEndsWithoutAMissAndScoresItsAwards) {
  TempDir data;
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto r = ResultLine(run.out);
  ASSERT_FALSE(r.empty()) << run.out << run.err;
  EXPECT_EQ(r["song"], "FirstSteps");
  EXPECT_EQ(r["miss"], "0");
  EXPECT_EQ(r["success"], "true");
  EXPECT_EQ(r["progress"], "1.000");
  // Every point comes from a Perfect (100) or a Great-worth award (50).
  EXPECT_EQ(std::stoi(r["score"]), 100 * std::stoi(r["perfect"]) + 50 * std::stoi(r["great"]));
  EXPECT_GT(std::stoi(r["perfect"]), 0);
}

TEST(Play, RecordedInputGivesTheCheckedInJudgmentLog) {
  TempDir data;
  std::string source = std::string(TRILANE_SOURCE_DIR) + "/tests/e2e/data/";
  std::string log = data.File("judgments.log");
  RunResult run = RunTrilane({"--headless", "--data-dir", data.Path(), "--input", source + "guide_replay.jsonl",
                              "--judgment-log", log, "--until", "result"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string got = ReadFile(log), expected = ReadFile(source + "guide_replay.judgments");
  if (got != expected) {
    std::string keep = std::string(TRILANE_BUILD_DIR) + "/guide_replay.got.judgments";
    std::ofstream(keep) << got;
    ADD_FAILURE() << "the judgment log differs from the checked-in one; got " << keep;
  }
  auto r = ResultLine(run.out);
  EXPECT_EQ(r["miss"], "1") << run.out;  // one tap of the recording was never played
}

}  // namespace
}  // namespace trilane::e2e
