// trilane.log as a file: text that came from files cannot forge a line, a flood of one kind of
// warning shrinks to a few lines and a count, and the file stays within its size bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogRepeats.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ASSERT_TRUE(Log::OpenFile(path, kBound));
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetEcho(true);
  }

  static constexpr std::uint64_t kBound = 1u << 20;
  test_support::TempFolder folder;
  const std::string path = folder.File("trilane.log");
};

TEST_F(LogFileTest, ControlCharactersInLoggedTextAreEscapedSoEveryMessageIsOneLine) {
  struct Case {
    std::string name;  // as a pack or catalog name read from a file
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"two\nError: forged line", "two\\nError: forged line"},
      {"back\rWarning: over it", "back\\rWarning: over it"},
      {"esc\x1b[2Jclear", "esc\\x1b[2Jclear"},
      {std::string("nul\0cut", 7), "nul\\0cut"},
      {"tab\tdel\x7f", "tab\\tdel\\x7f"},
      {"nel\xc2\x85next", "nel\\u0085next"},
      {"bad\xff byte", "bad\\xff byte"},
      {"caf\xc3\xa9 \xe2\x99\xaa", "caf\xc3\xa9 \xe2\x99\xaa"},  // text in UTF-8 stays as it is
  };
  for (const Case& c : cases) Log::Infof("Catalog \"{0}\" now served", c.name);
  Log::CloseFile();
  std::vector<std::string> lines = LinesOf(path);
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], "Catalog \"" + cases[i].shown + "\" now served");
}

TEST_F(LogFileTest, RepeatsOfOneKindAreCutToAFewLinesAndACount) {
  for (int i = 0; i < 20; ++i) Log::Warningf("Pack \"{0}\": address {1} is left out", "flood", i);
  Log::Warning("A different warning");
  for (int i = 0; i < 8; ++i) Log::Warning("has no point for : " + std::to_string(i));
  for (int i = 0; i < 3; ++i) Log::Errorf("Few of these: {0}", i);
  Log::CloseFile();  // as at exit: what was held back is counted now

  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) expected.push_back("Warning: Pack \"flood\": address " + std::to_string(i) + " is left out");
  expected.push_back("Warning: A different warning");
  for (int i = 0; i < 5; ++i) expected.push_back("Warning: has no point for : " + std::to_string(i));
  for (int i = 0; i < 3; ++i) expected.push_back("Error: Few of these: " + std::to_string(i));
  // The counts, in the order the kinds first came.
  expected.push_back("Warning: Pack \"\xE2\x80\xA6\": address \xE2\x80\xA6 is left out \xE2\x80\xA6 repeated 15 more times");
  expected.push_back("Warning: has no point for : # \xE2\x80\xA6 repeated 3 more times");
  EXPECT_EQ(LinesOf(path), expected);
}

TEST_F(LogFileTest, PastItsBoundTheLogIsRotatedAndTheNewestLinesAreKept) {
  Log::CloseFile();
  const std::uint64_t bound = 2000;
  ASSERT_TRUE(Log::OpenFile(path, bound));
  const int kLines = 200;  // about 7 KB: three files' worth, so the older copy is replaced too
  for (int i = 0; i < kLines; ++i) Log::Infof("Song {0} loaded from its pack", i);
  Log::CloseFile();

  const std::string older = path + ".1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(path), bound);
  EXPECT_LE(fs::file_size(older), bound);
  std::vector<std::string> lines = LinesOf(older);
  for (const std::string& line : LinesOf(path)) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  ASSERT_LT(lines.size(), static_cast<size_t>(kLines));
  // Whole lines only, the newest ones, in order and with none missing between the two files.
  const int first = kLines - static_cast<int>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], "Song " + std::to_string(first + static_cast<int>(i)) + " loaded from its pack");
  }
}

// When held-back lines are counted, on a clock the test sets.
TEST(LogRepeats, AKindThatGoesQuietIsCountedAndStartsAfreshAndAFloodIsCountedEveryPeriod) {
  LogRepeats repeats({2, 10, 60, 3});
  std::vector<std::string> due;
  std::vector<bool> admitted;
  for (int i = 0; i < 5; ++i) admitted.push_back(repeats.Admit("A", i * 0.1, due));
  EXPECT_EQ(admitted, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(due.empty());
  EXPECT_TRUE(repeats.Admit("B", 11, due));  // A has been quiet for 10 s
  EXPECT_EQ(due, (std::vector<std::string>{"A \xE2\x80\xA6 repeated 3 more times"}));
  EXPECT_TRUE(repeats.Admit("A", 11.5, due));  // a fresh burst

  // A flood that never pauses has its count written every minute, and the rest at Flush.
  due.clear();
  int written = 0;
  const int kFlood = 150;
  for (int i = 0; i < kFlood; ++i) written += repeats.Admit("C", 20 + i, due) ? 1 : 0;
  EXPECT_EQ(written, 2);
  EXPECT_EQ(due, (std::vector<std::string>{"C \xE2\x80\xA6 repeated 60 more times",
                                           "C \xE2\x80\xA6 repeated 60 more times"}));
  due.clear();
  repeats.Flush(due);
  EXPECT_EQ(due, (std::vector<std::string>{"C \xE2\x80\xA6 repeated 28 more times"}));

  // Past maxKinds, a new kind is written as it comes rather than followed.
  for (const char* kind : {"X", "Y", "Z"}) repeats.Admit(kind, 300, due);
  int unfollowed = 0;
  for (int i = 0; i < 10; ++i) unfollowed += repeats.Admit("W", 300, due) ? 1 : 0;
  EXPECT_EQ(unfollowed, 10);
}

}  // namespace
}  // namespace engine
