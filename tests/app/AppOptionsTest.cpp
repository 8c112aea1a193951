/*
 * Tests the two stages a command line passes through. ParseAppOptions judges the text of the flags
 * and fills AppOptions; CheckAppPaths then takes those parsed options and looks at the file
 * system. Refusals are written as tables of arguments with a part of the expected error, so that
 * each message is held to naming its flag and the form it wants. Accepted values are checked
 * through the fields they fill.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace trilane {
namespace {

// One command line that must be refused. The arguments start at the first flag, with no program
// name before them.
struct Refusal {
  std::vector<std::string> args;
  std::string expect;  // a part of the error
};

// Each case gets fresh options and a fresh error, so nothing carries over from the case before.
// The checks are EXPECTs: a failing case is reported with its joined arguments and the rest of the
// table still runs.
void ExpectRefused(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    AppOptions options;
    std::string error;
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_FALSE(ParseAppOptions(c.args, options, error)) << line;
    EXPECT_NE(error.find(c.expect), std::string::npos) << line << "-> " << error;
  }
}

// The expected text stops at "wants N" or "wants S" where the form is the point, and goes on to
// the range where the bound is.
TEST(AppOptions, NumbersOutOfRangeOrMalformedAreRefused) {
  // The frame bound is 86400 s times the frame rate: 5184000 at 60 frames a second, 172800 at 2.
  // So frames:200000 is refused just because of the --fps 2 behind it, which means the bound can't
  // be checked until all flags are read. 1e308 is a finite double, so refusing it takes an upper
  // bound and not just a test for infinity. The seed 18446744073709551616 is 2^64, one more than
  // 64 unsigned bits hold. The visible: cases leave out the path, the file or the delay after the
  // plus sign in turn, or give a delay that is negative or not a number.
  ExpectRefused({
      {{"--until", "seconds:inf"}, "--until seconds:S wants S"},
      {{"--until", "seconds:1e308"}, "--until seconds:S wants S"},
      {{"--until", "seconds:-5"}, "--until seconds:S wants S"},
      {{"--until", "seconds:nan"}, "--until seconds:S wants S"},
      {{"--until", "seconds:0"}, "--until seconds:S wants S"},
      {{"--until", "seconds:"}, "--until seconds:S wants S"},
      {{"--until", "frames:99999999999"}, "--until frames:N wants N from 1 to 5184000"},
      {{"--until", "frames:-1"}, "--until frames:N wants N"},
      {{"--until", "frames:1e3"}, "--until frames:N wants N"},
      {{"--until", "frames:6000000"}, "--until frames:N wants N from 1 to 5184000"},
      // The frame bound is a day at the run's frame rate, whichever flag comes first.
      {{"--until", "frames:200000", "--fps", "2"}, "--until frames:N wants N from 1 to 172800"},
      {{"--until", "results:0"}, "--until results:N wants N from 1 to 1000"},
      {{"--until", "results:1001"}, "--until results:N wants N from 1 to 1000"},
      {{"--until", "results:x"}, "--until results:N wants N"},
      {{"--until", "visible:"}, "--until visible:PATH wants"},
      {{"--until", "sometime"}, "--until wants result, results:N"},
      {{"--until", ""}, "--until wants result, results:N"},
      {{"--fps", "0"}, "--fps wants 1 to 1000"},
      {{"--fps", "-30"}, "--fps wants 1 to 1000"},
      {{"--fps", "100000"}, "--fps wants 1 to 1000"},
      {{"--fps", "60.5"}, "--fps wants 1 to 1000"},
      {{"--seed", "abc"}, "--seed wants a whole number"},
      {{"--seed", "-1"}, "--seed wants a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed wants a whole number"},
      {{"--now", "2026-13-01T10:00:00"}, "--now wants a local time"},
      {{"--now", "2026-12-22T10:00:00Z"}, "--now wants a local time"},
      {{"--now", "tomorrow"}, "--now wants a local time"},
      {{"--screenshot", "0:a.png"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "-3:a.png"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "a.png"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "5:"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "99999999999:a.png"}, "--screenshot wants FRAME:FILE.png"},
      {{"--screenshot", "visible:a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible::a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible:Panel/button:"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible:Panel/button+:a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible:Panel/button+-1:a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible:Panel/button+nan:a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--screenshot", "visible:+2:a.png"}, "--screenshot visible:PATH[+S]:FILE.png wants"},
      {{"--seed"}, "--seed needs a value"},
      {{"--audio"}, "unknown option --audio"},
  });
}

TEST(AppOptions, PathFlagsRefuseAnEmptyName) {
  std::vector<Refusal> cases;
  // The loop variable is a std::string because adding two character pointers would not compile.
  // The refusal comes from parsing, with no look at the disk.
  for (std::string flag : {"--input", "--record", "--judgment-log", "--data-dir", "--content"})
    cases.push_back({{flag, ""}, flag + " wants a path"});
  ExpectRefused(cases);
}

// The accepting side of the limits above: a bound itself is valid, and one step past it is not.
TEST(AppOptions, ValuesAtTheirBoundsAreTaken) {
  AppOptions options;
  std::string error;
  // 1000 frames a second for 86400 s gives the 86400000 frames allowed here, far over the 5184000
  // of a run at 60. The seed is 2^64 - 1, the largest unsigned 64-bit value.
  ASSERT_TRUE(ParseAppOptions({"--fps", "1000", "--until", "frames:86400000", "--seed", "18446744073709551615",
                               "--screenshot", "7:C:/shots/a.png", "--now", "2026-12-22T10:00:00"},
                              options, error))
      << error;
  EXPECT_EQ(options.until.count, 86400000);
  EXPECT_EQ(options.screenshots.at(0).frame, 7);
  EXPECT_EQ(options.screenshots.at(0).path, "C:/shots/a.png");  // only the first colon splits
  ASSERT_TRUE(ParseAppOptions({"--until", "seconds:86400"}, options, error)) << error;
  EXPECT_DOUBLE_EQ(options.until.seconds, 86400);
  // The same options object is parsed into again, so 40 must replace the 86400000 that the first
  // parse put in count.
  ASSERT_TRUE(ParseAppOptions({"--until", "results:40"}, options, error)) << error;
  EXPECT_EQ(options.until.count, 40);
}

// A picture taken once an object shows: the path, an optional delay after it, and a file whose
// name may hold colons.
TEST(AppOptions, AScreenshotMayWaitForAnObject) {
  AppOptions shots;
  std::string error;
  // In the first value the object's path and delay end at the first colon after "visible:", the
  // plus sign parts them, and the rest is the file: Panel/button, 1.5 and C:/shots/b.png. A
  // repeated flag adds a picture, in command-line order.
  ASSERT_TRUE(ParseAppOptions({"--screenshot", "visible:Panel/button+1.5:C:/shots/b.png", "--screenshot",
                               "visible:Panel/button:c.png"},
                              shots, error))
      << error;
  EXPECT_EQ(shots.screenshots.at(0).visiblePath, "Panel/button");
  EXPECT_DOUBLE_EQ(shots.screenshots.at(0).delay, 1.5);
  EXPECT_EQ(shots.screenshots.at(0).path, "C:/shots/b.png");
  // Without a plus sign the delay is 0.
  EXPECT_DOUBLE_EQ(shots.screenshots.at(1).delay, 0);
  EXPECT_EQ(shots.screenshots.at(1).path, "c.png");
}

// Every path the command line names is checked before the run starts: what is read must be a
// readable file, the folders must be folders, and what is written must be creatable.
TEST(AppOptions, PathsThatCannotBeUsedAreRefusedBeforeTheRun) {
  test_support::TempFolder dir;
  // Nothing is ever created at `missing`; it stands for both an absent file and an absent folder.
  const std::string file = dir.File("input.jsonl"), missing = dir.File("missing");
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // check reads it.
  std::ofstream(file) << "{\"frame\": 1, \"tap\": [1, 2]}\n";
  struct Case {
    std::vector<std::string> args;
    std::string expect;
  };
  // "No such file or directory" and "Not a directory" are the system's own texts for ENOENT and
  // ENOTDIR. The second comes up when a path goes on below a plain file, as in input.jsonl/data.
  const Case cases[] = {
      {{"--input", dir.Path()}, "--input " + dir.Path() + " is a folder, not a file"},
      {{"--input", missing}, "--input " + missing + " cannot be read: No such file or directory"},
      {{"--content", missing}, "--content " + missing + " cannot be read: No such file or directory"},
      {{"--content", file}, "--content " + file + " is not a folder"},
      {{"--data-dir", file}, "--data-dir " + file + " is not a folder"},
      {{"--data-dir", file + "/data"}, "--data-dir " + file + "/data cannot be used: Not a directory"},
      {{"--record", dir.Path()}, "--record " + dir.Path() + " is a folder, not a file"},
      {{"--record", missing + "/r.jsonl"}, "--record " + missing + "/r.jsonl cannot be written: the folder " +
                                               missing + " does not exist"},
      {{"--judgment-log", dir.Path()}, "--judgment-log " + dir.Path() + " is a folder, not a file"},
      {{"--judgment-log", file + "/j.log"}, "--judgment-log " + file + "/j.log cannot be written: Not a directory"},
      {{"--screenshot", "5:" + missing + "/a.png"}, "--screenshot " + missing + "/a.png cannot be written: the folder"},
      {{"--screenshot", "5:" + dir.Path()}, "--screenshot " + dir.Path() + " is a folder, not a file"},
  };
  for (const Case& c : cases) {
    AppOptions options;
    std::string error;
    // Parsing must succeed first, so that the refusal below can come only from CheckAppPaths.
    ASSERT_TRUE(ParseAppOptions(c.args, options, error)) << error;
    EXPECT_FALSE(CheckAppPaths(options, error)) << c.args[1];
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.args[1] << " -> " << error;
  }

  // Usable paths pass, including a data folder still to be made and devices such as /dev/null.
  AppOptions options;
  std::string error;
  // The folder new/data lacks its parent too and still passes, unlike the absent folder of a
  // --record file above. The bare a.png names no folder, so it falls in the working directory.
  ASSERT_TRUE(ParseAppOptions({"--input", file, "--content", dir.Path(), "--data-dir", dir.File("new/data"),
                               "--record", dir.File("r.jsonl"), "--judgment-log", "/dev/null", "--screenshot",
                               "3:" + dir.File("a.png"), "--screenshot", "4:a.png"},
                              options, error))
      << error;
  EXPECT_TRUE(CheckAppPaths(options, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.File("r.jsonl")));  // checking creates nothing
}

}  // namespace
}  // namespace trilane
