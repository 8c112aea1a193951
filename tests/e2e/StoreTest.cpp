// The player's save file as the real program treats it: one game per data folder, a dump that
// only reads, and a store that cannot be written kept, reported and saved later.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {
namespace {

namespace fs = std::filesystem;

// Every name in a folder with its size ("prefs.db:8192 "), sorted; "-" when there is no folder.
std::string Listing(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "-";
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file()) name += ":" + std::to_string(entry.file_size());
    names.insert(name);
  }
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

RunResult Play(const std::string& dataDir, const std::vector<std::string>& more) {
  std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--now", "2026-12-22T10:00:00"};
  args.insert(args.end(), more.begin(), more.end());
  return RunTrilane(args);
}

// Holds the data folder's lock the way a running game does, for as long as it lives.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& dataDir) {
    fd_ = open((dataDir + "/trilane.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    const std::string pid = "4242\n";
    if (locked_ && write(fd_, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) locked_ = false;
  }
  ~HeldFolder() {
    if (fd_ >= 0) close(fd_);
  }
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

TEST(Store, ASecondGameOnTheSameDataFolderIsTurnedAwayBeforeItWritesAnything) {
  TempDir data;
  {
    HeldFolder first(data.Path());
    ASSERT_TRUE(first.locked());
    const std::string before = Listing(data.Path());
    RunResult second = Play(data.Path(), {"--until", "seconds:5"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("in use by another trilane (process 4242)"), std::string::npos) << second.err;
    EXPECT_EQ(Listing(data.Path()), before);
  }
  ASSERT_EQ(Play(data.Path(), {"--until", "seconds:5"}).exitCode, 0);
  // Reading the store does not need the folder to itself.
  HeldFolder running(data.Path());
  ASSERT_TRUE(running.locked());
  EXPECT_EQ(DumpPrefs(data.Path())["KEY_LOGIN_TIME"], "1");
}

TEST(Store, DumpingPrefsOnlyReads) {
  TempDir scratch;
  TempDir played;
  ASSERT_EQ(Play(played.Path(), {"--until", "seconds:5"}).exitCode, 0);
  const std::string garbage(5000, '\x5a');
  struct Case {
    const char* name;
    std::function<std::string()> folder;  // made for the case; the path dumped
    bool ok;
    const char* out;  // a piece of stdout, or "" for none at all
  };
  const Case cases[] = {
      {"no data folder", [&] { return scratch.Path() + "/none"; }, true, ""},
      {"a store of a played game", [&] { return played.Path(); }, true, "KEY_LOGIN_TIME\tint\t1\n"},
      {"a zero-byte store",
       [&] {
         fs::create_directories(scratch.Path() + "/empty");
         std::ofstream(scratch.Path() + "/empty/prefs.db");
         return scratch.Path() + "/empty";
       },
       true, ""},
      {"a damaged store",
       [&] {
         fs::create_directories(scratch.Path() + "/damaged");
         std::ofstream(scratch.Path() + "/damaged/prefs.db", std::ios::binary) << garbage;
         return scratch.Path() + "/damaged";
       },
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = c.folder();
    const std::string before = Listing(folder);
    const std::string bytes = ReadFile(folder + "/prefs.db");
    RunResult dump = RunTrilane({"--dump-prefs", "--data-dir", folder});
    EXPECT_EQ(Listing(folder), before);
    EXPECT_TRUE(ReadFile(folder + "/prefs.db") == bytes);
    if (c.ok) {
      EXPECT_EQ(dump.exitCode, 0) << dump.err;
      if (*c.out == '\0') {
        EXPECT_EQ(dump.out, "");
      } else {
        EXPECT_NE(dump.out.find(c.out), std::string::npos) << dump.out;
      }
    } else {
      EXPECT_NE(dump.exitCode, 0);
      EXPECT_EQ(dump.out, "");
      EXPECT_NE(dump.err.find("cannot read the preference store " + folder + "/prefs.db"), std::string::npos)
          << dump.err;
    }
  }
}

TEST(Store, AStoreThatCannotBeWrittenIsKeptShownToThePlayerAndSavedOnceItCanBe) {
  TempDir data;
  ASSERT_EQ(Play(data.Path(), {"--until", "seconds:5"}).exitCode, 0);
  ASSERT_EQ(DumpPrefs(data.Path())["KEY_LOGIN_TIME"], "1");

  // A folder where SQLite keeps its log: the store reads, but no commit can reach it.
  fs::create_directory(data.Path() + "/prefs.db-wal");
  RunResult blocked = Play(data.Path(), {"--until", "seconds:5"});
  EXPECT_EQ(blocked.exitCode, 0) << blocked.err;
  for (const char* piece : {"prefs.db cannot be written: its side file prefs.db-wal is not a regular file",
                            "Save notice shown: The save file cannot be opened",
                            "Quit with", "preference changes not saved"}) {
    EXPECT_NE(blocked.err.find(piece), std::string::npos) << piece << "\n" << blocked.err;
  }
  EXPECT_EQ(blocked.err.find("damaged"), std::string::npos) << blocked.err;
  EXPECT_EQ(Listing(data.Path()).find("corrupt"), std::string::npos) << Listing(data.Path());

  fs::remove(data.Path() + "/prefs.db-wal");
  RunResult freed = Play(data.Path(), {"--until", "seconds:5"});
  EXPECT_EQ(freed.exitCode, 0);
  EXPECT_EQ(freed.err.find("Save notice"), std::string::npos) << freed.err;
  // The first launch's progress was there all along; the blocked one's was not saved.
  EXPECT_EQ(DumpPrefs(data.Path())["KEY_LOGIN_TIME"], "2");
}

}  // namespace
}  // namespace trilane::e2e
