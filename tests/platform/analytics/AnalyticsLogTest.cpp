// analytics.jsonl as a file: typed values, the install id, rotation at the size bound, torn and
// killed writes, and a folder that cannot be written.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/InstallId.h"
#include "tests/platform/analytics/ServiceTestSupport.h"

namespace analytics {
namespace {

using services_test::LogCapture;
using services_test::ReadRecords;
using services_test::RecordsOf;
using services_test::TempFolder;

// Each test writes in its own temporary folder. LogPath names the live file; a rotated one sits
// beside it with ".1" added.
class AnalyticsLogTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  LogCapture log_;
  std::string LogPath() const { return folder_.File("analytics.jsonl"); }
};

TEST_F(AnalyticsLogTest, EveryKindOfValueKeepsItsTypeAndTheOrderOfThePropertiesIsKept) {
  auto engine = services_test::MakeEngine(services_test::DefaultNow());
  // One frame is run first, so the record's frame number is 1.
  engine->RunFrame(1.0 / 60);
  {
    AnalyticsLog log(folder_.Path(), {});
    AnalyticsService service(log);
    Properties p;
    p.Set("Name", "Guide");
    p.Set("Levelid", 7);
    p.Set("IsNew", true);
    p.Set("Rate", 0.1f);
    // Five thousand million does not fit in 32 bits, so this value shows that the wide type
    // survives and is labelled "long", not "int".
    p.Set("Size", std::int64_t{5'000'000'000});
    p.Set("When", engine::DateTime{2026, 3, 7, 9, 5, 0, 0});
    p.Set("Miss", PropertyValue::StringList{"a", "b"});
    p.Set("Levelid", 8);  // replaced in place, not appended
    ASSERT_TRUE(service.Track("Level_In", p));
  }
  auto records = ReadRecords(LogPath());
  auto tracks = RecordsOf(records, "track", "Level_In");
  ASSERT_EQ(tracks.size(), 1u);
  const auto& r = tracks[0];
  EXPECT_EQ(r["time"], "2026-12-22T10:00:00");
  EXPECT_EQ(r["frame"], 1);
  const auto& props = r["properties"];
  EXPECT_EQ(props["Name"], "Guide");
  EXPECT_EQ(props["Levelid"], 8);
  EXPECT_EQ(props["IsNew"], true);
  // The float is read back as exactly 0.1, so it was written in its short decimal form. Widened to
  // double first, it would read about 0.100000001.
  EXPECT_EQ(props["Rate"].get<double>(), 0.1);
  EXPECT_EQ(props["Size"].get<std::int64_t>(), 5'000'000'000);
  EXPECT_EQ(props["When"], "2026-03-07T09:05:00");
  EXPECT_EQ(props["Miss"], nlohmann::json::array({"a", "b"}));
  // nlohmann::json sorts keys when reading; the file keeps the order written.
  std::string text = services_test::ReadText(LogPath());
  // Levelid was set twice, yet still comes before IsNew: replacing a value keeps its first
  // position.
  EXPECT_LT(text.find("\"Name\""), text.find("\"Levelid\""));
  EXPECT_LT(text.find("\"Levelid\""), text.find("\"IsNew\""));
  EXPECT_LT(text.find("\"Size\""), text.find("\"Miss\""));
  EXPECT_EQ(r["types"], (nlohmann::json{{"Name", "string"}, {"Levelid", "int"}, {"IsNew", "bool"},
                                        {"Rate", "float"}, {"Size", "long"}, {"When", "datetime"},
                                        {"Miss", "list"}}));
}

// Each opening of the log writes a session record, and new_install in it is true just for the
// opening that drew the id. Closing the log between the blocks makes the second opening read the
// id from the file.
TEST_F(AnalyticsLogTest, TheInstallIdIsDrawnOnceAndKeptAndABadOneIsReplaced) {
  std::string first;
  {
    AnalyticsLog log(folder_.Path(), {});
    first = log.installId().value();
    EXPECT_TRUE(log.installId().createdNow());
    EXPECT_TRUE(InstallId::IsWellFormed(first));
  }
  {
    AnalyticsLog log(folder_.Path(), {});
    EXPECT_EQ(log.installId().value(), first);
    EXPECT_FALSE(log.installId().createdNow());
  }
  auto sessions = RecordsOf(ReadRecords(LogPath()), "session", "");
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0]["install_id"], first);
  EXPECT_EQ(sessions[0]["new_install"], true);
  EXPECT_EQ(sessions[1]["new_install"], false);

  // The temporary stream has closed before the next line opens the log, so the bad id is what gets
  // read.
  std::ofstream(folder_.File("install_id")) << "not-an-id\n";
  AnalyticsLog log(folder_.Path(), {});
  EXPECT_TRUE(log.installId().createdNow());
  EXPECT_NE(log.installId().value(), first);
  EXPECT_TRUE(InstallId::IsWellFormed(log.installId().value()));
  // One warning in the whole test: drawing the very first id and reading a good one are both
  // silent, and replacing a malformed one is not.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "install id"), 1);
}

TEST_F(AnalyticsLogTest, AtTheSizeBoundTheFileIsRotatedAndNoLineIsLostOrCut) {
  const std::uint64_t bound = 4000;
  // Sized for a single rotation. The check reads the live file and one older file, so a second
  // rotation would put the first events out of its reach.
  const int kEvents = 60;  // about 6 KB in all: one rotation
  {
    AnalyticsLog log(folder_.Path(), {bound});
    AnalyticsService service(log);
    for (int i = 0; i < kEvents; ++i) service.Track("Loading", {{"duration", i}, {"Ctype", "Login"}});
    EXPECT_LE(log.SizeBytes(), bound);
  }
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::exists(folder_.File("analytics.jsonl.1")));
  EXPECT_LE(fs::file_size(LogPath()), bound);
  EXPECT_LE(fs::file_size(folder_.File("analytics.jsonl.1")), bound);
  auto older = ReadRecords(folder_.File("analytics.jsonl.1"));
  auto newer = ReadRecords(LogPath());
  std::vector<int> durations;
  // The older file comes first, so the durations must run 0 to 59 straight across the rotation. A
  // lost, repeated or reordered line breaks the sequence.
  for (const auto* part : {&older, &newer})
    for (const auto& r : *part) {
      ASSERT_FALSE(r.is_discarded());
      // Session records share these files but carry no duration, so they are passed over.
      if (r["kind"] == "track") durations.push_back(r["properties"]["duration"]);
    }
  ASSERT_EQ(durations.size(), static_cast<size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(durations[i], i);
}

TEST_F(AnalyticsLogTest, ATornLastLineIsCutOffWhenTheLogOpens) {
  // The second record stops in the middle and has no newline, as an interrupted write would leave
  // it.
  std::ofstream(LogPath()) << "{\"kind\":\"track\",\"event\":\"A\"}\n{\"kind\":\"tr";
  { AnalyticsLog log(folder_.Path(), {}); }
  auto records = ReadRecords(LogPath());
  // The whole line stays, the fragment goes, and the new session record starts on a line of its
  // own. Without the cut it would be joined to the fragment and neither could be parsed.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["event"], "A");
  EXPECT_EQ(records[1]["kind"], "session");
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "torn line"), 1);
}

// A forked child tracks events in an endless loop and the parent kills it after a varying delay,
// then inspects the files. All rounds share one folder, so each later child opens what an earlier
// killed one left.
TEST_F(AnalyticsLogTest, AWriterKilledAtAnyMomentLeavesOnlyWholeLines) {
  const int delaysMs[] = {0, 1, 3, 7, 15};
  for (int delay : delaysMs) {
    SCOPED_TRACE(delay);
    // The child sends one byte through this pipe once it has tracked eleven events, so the parent
    // does not kill it before there is anything to check.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t parent = getpid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Asks the kernel to kill the child if the parent dies, so the endless writer cannot be left
      // behind. The parent may already be gone before this call takes effect, which the getppid
      // check covers.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      close(ready[0]);
      AnalyticsLog log(folder_.Path(), {1u << 20});
      AnalyticsService service(log);
      // Long values make each record several hundred bytes, so more of the child's time is spent
      // writing.
      Properties p{{"Name", std::string(300, 'x')}, {"Miss", PropertyValue::StringList(20, "note")}};
      char one = 1;
      for (int i = 0;; ++i) {
        p.Set("Times", i);
        service.Track("Level_Fail", p);
        // The write is attempted on the eleventh event alone. _exit leaves without running the
        // exit handlers inherited from the parent test process.
        if (i == 10 && write(ready[1], &one, 1) != 1) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and fail the assertion instead of blocking forever.
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Shows that the child was stopped by the signal and had not ended by itself, so the kill
    // really did interrupt a writer.
    ASSERT_TRUE(WIFSIGNALED(status));

    // A kill can land inside a write (the kernel stops a write between pages for a fatal
    // signal), so the live file may end in a torn line; every line before it is whole, and the
    // next open cuts the torn tail away.
    // A kill just after a rotation leaves the fresh live file empty; something was written all
    // the same.
    size_t written = 0;
    for (const char* name : {"analytics.jsonl", "analytics.jsonl.1"}) {
      // The rotated file is there only if some round has reached the 1 MiB bound.
      if (!std::filesystem::exists(folder_.File(name))) continue;
      std::string text = services_test::ReadText(folder_.File(name));
      written += text.size();
      // Keeps everything up to the last newline. With no newline at all, rfind returns npos,
      // adding 1 wraps to 0, and the result is empty.
      std::string whole = text.substr(0, text.rfind('\n') + 1);
      std::istringstream lines(whole);
      std::string line;
      while (std::getline(lines, line)) EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded());
    }
    ASSERT_GT(written, 0u);
    { AnalyticsLog reopened(folder_.Path(), {1u << 20}); }
    // Read again after the reopening, which must have removed any fragment: now the file has to
    // end in a newline and each line has to parse.
    std::string text = services_test::ReadText(LogPath());
    if (!text.empty()) {
      EXPECT_EQ(text.back(), '\n');
    }
    for (const auto& r : ReadRecords(LogPath())) EXPECT_FALSE(r.is_discarded());
  }
}

TEST_F(AnalyticsLogTest, AFolderThatCannotBeWrittenDropsRecordsWithOneWarning) {
  // A regular file stands where the folder should be. Unlike missing permissions, this also stops
  // a test run as root.
  std::ofstream(folder_.File("plain-file")) << "x";
  AnalyticsLog log(folder_.File("plain-file"), {});
  AnalyticsService service(log);
  EXPECT_FALSE(log.IsWritable());
  EXPECT_FALSE(service.Track("Login", {}));
  EXPECT_FALSE(service.Track("Login", {}));
  // Opening the log and two refused Track calls together give one warning, so a disk problem does
  // not flood the log.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "cannot be written"), 1);
}

TEST_F(AnalyticsLogTest, TextThatIsNotUtf8IsWrittenReplacedInsteadOfLosingTheRecord) {
  AnalyticsLog log(folder_.Path(), {});
  AnalyticsService service(log);
  EXPECT_TRUE(service.Track("Level_In", {{"Name", std::string("bad\xff\xfe name")}}));
  // The log is still open here, so a tracked record can be read from the file as soon as Track has
  // returned.
  auto tracks = RecordsOf(ReadRecords(LogPath()), "track", "Level_In");
  ASSERT_EQ(tracks.size(), 1u);
  // Each of the two invalid bytes becomes its own U+FFFD, written in UTF-8 as EF BF BD, and the
  // text around them is unchanged.
  EXPECT_EQ(tracks[0]["properties"]["Name"], "bad\xEF\xBF\xBD\xEF\xBF\xBD name");
}

}  // namespace
}  // namespace analytics
