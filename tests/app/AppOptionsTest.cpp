#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace trilane {
namespace {

struct Refusal {
  std::vector<std::string> args;
  std::string expect;  // a part of the error
};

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

TEST(AppOptions, NumbersOutOfRangeOrMalformedAreRefused) {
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
      {{"--seed"}, "--seed needs a value"},
      {{"--audio"}, "unknown option --audio"},
  });
}

TEST(AppOptions, PathFlagsRefuseAnEmptyName) {
  std::vector<Refusal> cases;
  for (std::string flag : {"--input", "--record", "--judgment-log", "--data-dir", "--content"})
    cases.push_back({{flag, ""}, flag + " wants a path"});
  ExpectRefused(cases);
}

TEST(AppOptions, ValuesAtTheirBoundsAreTaken) {
  AppOptions options;
  std::string error;
  ASSERT_TRUE(ParseAppOptions({"--fps", "1000", "--until", "frames:86400000", "--seed", "18446744073709551615",
                               "--screenshot", "7:C:/shots/a.png", "--now", "2026-12-22T10:00:00"},
                              options, error))
      << error;
  EXPECT_EQ(options.until.count, 86400000);
  EXPECT_EQ(options.screenshots.at(0).frame, 7);
  EXPECT_EQ(options.screenshots.at(0).path, "C:/shots/a.png");  // only the first colon splits
  ASSERT_TRUE(ParseAppOptions({"--until", "seconds:86400"}, options, error)) << error;
  EXPECT_DOUBLE_EQ(options.until.seconds, 86400);
  ASSERT_TRUE(ParseAppOptions({"--until", "results:40"}, options, error)) << error;
  EXPECT_EQ(options.until.count, 40);
}

}  // namespace
}  // namespace trilane
