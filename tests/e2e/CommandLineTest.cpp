// The program's command line as a user meets it: bad flags and unusable paths are refused before
// the data folder is touched, and files that stop taking writes during a run fail it at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

TEST(CommandLine, BadValuesAndUnusablePathsAreRefusedBeforeAnythingStarts) {
  TempDir dir;
  const std::string data = dir.File("data"), file = dir.File("plain");
  std::ofstream(file) << "x\n";
  struct Case {
    std::vector<std::string> args;
    std::string expect;
  };
  const Case cases[] = {
      {{"--until", "seconds:inf"}, "--until seconds:S wants S above 0"},
      {{"--until", "results:0"}, "--until results:N wants N from 1"},
      {{"--fps", "0"}, "--fps wants 1 to 1000"},
      {{"--input", dir.Path()}, "--input " + dir.Path() + " is a folder"},
      {{"--input", dir.File("missing.jsonl")}, "cannot be read: No such file or directory"},
      {{"--record", dir.File("none/r.jsonl")}, "--record " + dir.File("none/r.jsonl") + " cannot be written"},
      {{"--judgment-log", dir.Path()}, "--judgment-log " + dir.Path() + " is a folder"},
      {{"--screenshot", "3:" + dir.File("none/a.png")}, "cannot be written: the folder"},
      {{"--content", file}, "--content " + file + " is not a folder"},
  };
  for (const Case& c : cases) {
    // A short run, so that a path that is not refused does not play on for ever.
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", data, "--until", "frames:5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult run = RunTrilane(args);
    EXPECT_EQ(run.exitCode, 2) << c.args[1] << "\n" << run.err;
    EXPECT_NE(run.err.find(c.expect), std::string::npos) << c.args[1] << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << c.args[1] << ": the data folder was touched";
  }
}

// /dev/full opens like any file and refuses every write, as a disk that fills during a run does.
// The run still plays to its end, says which output is incomplete, and exits non-zero.
TEST(CommandLine, OutputsThatStopTakingWritesFailTheRunAtItsEnd) {
  TempDir data;
  RunResult run = RunTrilane({"--headless", "--autoplay", "--data-dir", data.Path(), "--until", "result",
                              "--judgment-log", "/dev/full", "--record", "/dev/full", "--screenshot", "30:/dev/full"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(ResultLine(run.out)["success"], "true") << run.out;
  for (const char* line : {"Judgment log: cannot write /dev/full: No space left on device",
                           "Cannot write the input record /dev/full: No space left on device",
                           "Screenshot of frame 30 could not be written to /dev/full",
                           "Run ended with the judgment log /dev/full incomplete",
                           "Run ended with the input record /dev/full incomplete"})
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
}

}  // namespace
}  // namespace trilane::e2e
