// The desktop vibration stand-in: each impulse in the log and in the record file a test reads,
// strengths brought into range, and a record file that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/haptics/DesktopHaptics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace haptics {
namespace {

using test_support::LogCapture;
using test_support::TempFolder;

// Reads one JSON value per line. A malformed line throws and fails the test, while a file that
// cannot be opened gives an empty list.
std::vector<nlohmann::json> Records(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(DesktopHaptics, EveryImpulseIsOneLogLineAndOneRecordInOrder) {
  TempFolder folder;
  LogCapture log;
  {
    // The inner block ends this service's life before the checks below, because its destructor is
    // what empties Instance().
    DesktopHaptics service(folder.File("haptics.jsonl"));
    EXPECT_EQ(HapticsService::Instance(), &service);
    ASSERT_TRUE(service.IsRecording());
    EXPECT_TRUE(service.Impact(ImpactKind::Soft, 0.5f));
    EXPECT_TRUE(HapticsService::Instance()->Impact(ImpactKind::Heavy, 1));
  }
  EXPECT_EQ(HapticsService::Instance(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Haptics impact soft 0.5"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Haptics impact heavy 1"), 1);

  const auto records = Records(folder.File("haptics.jsonl"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["kind"], "soft");
  EXPECT_DOUBLE_EQ(records[0]["strength"].get<double>(), 0.5);
  EXPECT_FALSE(records[0].contains("frame")) << "no engine runs here";
  EXPECT_EQ(records[1]["kind"], "heavy");

  DesktopHaptics again(folder.File("haptics.jsonl"));
  again.Impact(ImpactKind::Light, 0.25f);
  // Two records from the first service plus one make 3. The file is read while the service is
  // still alive, so a record must reach the disk within Impact and not wait for the destructor.
  EXPECT_EQ(Records(folder.File("haptics.jsonl")).size(), 3u) << "a later run appends";
}

TEST(DesktopHaptics, StrengthIsBroughtIntoRangeAndANonNumberPlaysNothing) {
  TempFolder folder;
  LogCapture log;
  DesktopHaptics service(folder.File("haptics.jsonl"));
  struct Case {
    float given;
    double played;
  };
  // -0.5 is raised to 0 and 3 lowered to 1, and both still count as played. 0.3f must be recorded
  // as 0.3: widening the float directly would give about 0.300000012, which the double comparison
  // below rejects.
  for (Case c : {Case{-0.5f, 0}, Case{3, 1}, Case{0.3f, 0.3}}) EXPECT_TRUE(service.Impact(ImpactKind::Rigid, c.given));
  EXPECT_FALSE(service.Impact(ImpactKind::Rigid, std::nanf("")));

  const auto records = Records(folder.File("haptics.jsonl"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_DOUBLE_EQ(records[0]["strength"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(records[1]["strength"].get<double>(), 1);
  EXPECT_DOUBLE_EQ(records[2]["strength"].get<double>(), 0.3);
  // The refused NaN is neither recorded nor counted, so only the three played impulses remain.
  EXPECT_EQ(service.ImpulseCount(), 3);
  // One warning each for -0.5 and 3; 0.3 is in range and gives none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "outside 0..1"), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a number"), 1);
}

TEST(DesktopHaptics, AnUnwritableRecordIsSaidOnceAndImpulsesStillReachTheLog) {
  TempFolder folder;
  LogCapture log;
  // The parent folders do not exist and the service does not create them, so opening the record
  // fails.
  DesktopHaptics service(folder.File("missing/folder/haptics.jsonl"));
  EXPECT_FALSE(service.IsRecording());
  EXPECT_TRUE(service.Impact(ImpactKind::Medium, 0.5f));
  EXPECT_TRUE(service.Impact(ImpactKind::Medium, 0.5f));
  // Two impulses but one warning: the failure is reported once, not per impulse.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot be opened"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Haptics impact medium 0.5"), 2);

  DesktopHaptics logOnly("");
  EXPECT_FALSE(logOnly.IsRecording());
  EXPECT_EQ(HapticsService::Instance(), &service) << "a second service stays uninstalled";
}

TEST(DesktopHaptics, KindNamesReadBack) {
  // The kinds are listed by hand, so a new ImpactKind is covered only once it is added here.
  for (ImpactKind kind : {ImpactKind::Light, ImpactKind::Medium, ImpactKind::Heavy, ImpactKind::Soft, ImpactKind::Rigid})
    EXPECT_EQ(ParseImpactKind(ImpactKindName(kind)), kind);
  // An unknown name gives no value instead of falling back to some kind.
  EXPECT_EQ(ParseImpactKind("buzz"), std::nullopt);
}

}  // namespace
}  // namespace haptics
