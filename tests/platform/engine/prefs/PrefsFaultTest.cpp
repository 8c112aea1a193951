// The store on a machine that refuses it: full disks, read-only files and folders, side files in
// the way, locks held by other programs. A healthy store is never moved or emptied for any of
// them; the game plays on with what it read and saves once it can.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/platform/engine/prefs/FaultVfs.h"
#include "tests/platform/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::FaultVfs;
using prefs_test::FixedTime;
using prefs_test::LogCapture;
using prefs_test::TempFolder;

// Reads past SQLite, so the faults set in vfs_ do not touch it and the bytes can be compared while
// a fault is active.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every name in the folder, sorted.
std::string Listing(const std::string& folder) {
  // The set gives a fixed order, which directory_iterator does not promise. A space follows each
  // name, so a folder holding just the store gives "prefs.db " with the space at the end.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

class PrefsFaultTest : public ::testing::Test {
 protected:
  std::unique_ptr<PlayerPrefs> Open() {
    return std::make_unique<PlayerPrefs>(folder_.Path(), [] { return FixedTime(); });
  }
  // A store closed as on a normal quit: no side files left.
  void MakeStore() {
    // Destroying prefs at the end of the function is what commits the three values, so this has to
    // run before a fault is set.
    auto prefs = Open();
    prefs->SetInt("PlayerGold", 77);
    prefs->SetString("PlayerPlayMusicID_", "FirstSteps");
    prefs->SetInt("MaxScore_FirstSteps", 4100);
  }

  // Declared first, so it is the default file system before the other members exist and goes last.
  // The stores are locals of the test bodies and are closed before that.
  FaultVfs vfs_;
  TempFolder folder_;
  LogCapture log_;
};

TEST_F(PrefsFaultTest, AHealthyStoreThatCannotBeWrittenStaysPlaysOnAndIsSavedOnceItCan) {
  struct Case {
    const char* name;
    // Four cases set a flag in the file system layer; the last two put a real folder where SQLite
    // wants a side file. Each disarm must undo its own arm completely, since the same store object
    // has to recover afterwards.
    std::function<void(FaultVfs&, const TempFolder&)> arm;
    std::function<void(FaultVfs&, const TempFolder&)> disarm;
    const char* logged;  // the cause as the log gives it
    StoreFault fault;
  };
  auto clearFaults = [](FaultVfs& vfs, const TempFolder&) { vfs.Clear(); };
  const Case cases[] = {
      {"no free inodes", [](FaultVfs& v, const TempFolder&) { v.noNewFiles = true; }, clearFaults,
       "disk is full", StoreFault::DiskFull},
      {"no free space", [](FaultVfs& v, const TempFolder&) { v.diskFull = true; }, clearFaults,
       "disk is full", StoreFault::DiskFull},
      {"read-only file", [](FaultVfs& v, const TempFolder&) { v.readOnlyFile = true; }, clearFaults,
       "read-only", StoreFault::ReadOnly},
      {"read-only folder", [](FaultVfs& v, const TempFolder&) { v.readOnlyDir = true; }, clearFaults,
       "read-only", StoreFault::ReadOnly},
      {"log file is a folder",
       [](FaultVfs&, const TempFolder& f) { fs::create_directory(f.File("prefs.db-wal")); },
       [](FaultVfs&, const TempFolder& f) { fs::remove(f.File("prefs.db-wal")); }, "prefs.db-wal",
       StoreFault::Unopenable},
      {"shared-memory file is a folder",
       [](FaultVfs&, const TempFolder& f) { fs::create_directory(f.File("prefs.db-shm")); },
       [](FaultVfs&, const TempFolder& f) { fs::remove(f.File("prefs.db-shm")); }, "prefs.db-shm",
       StoreFault::Unopenable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    MakeStore();
    // Taken while the store is closed, so it is the complete file to compare with after the failed
    // commits.
    const std::string before = ReadFile(folder_.File("prefs.db"));
    ASSERT_FALSE(before.empty());
    log_.Clear();

    // Set before opening, so the store meets the fault while it starts and must still read its old
    // values.
    c.arm(vfs_, folder_);
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("PlayerGold", 0), 77);
    EXPECT_EQ(prefs->GetString("PlayerPlayMusicID_", ""), "FirstSteps");
    EXPECT_EQ(log_.Count(LogLevel::Error, {folder_.File("prefs.db"), c.logged}), 1);
    EXPECT_FALSE(log_.Has("damaged"));
    EXPECT_EQ(prefs->Status().fault, c.fault);
    EXPECT_TRUE(prefs->Status().willSave);
    prefs->SetInt("PlayerGold", 80);
    // A second failing frame shows that a retry does not touch the file either.
    EXPECT_FALSE(prefs->CommitFrame());
    EXPECT_FALSE(prefs->CommitFrame());
    EXPECT_TRUE(ReadFile(folder_.File("prefs.db")) == before) << "the store was changed";
    EXPECT_EQ(Listing(folder_.Path()).find(".corrupt-"), std::string::npos) << Listing(folder_.Path());

    c.disarm(vfs_, folder_);
    // The pending 80 is saved by the same object, without opening the store again.
    EXPECT_TRUE(prefs->Commit());
    EXPECT_FALSE(prefs->HasUncommittedWrites());
    EXPECT_EQ(prefs->Status().fault, StoreFault::None);
    prefs->SetInt("PlayLevelNumber_", 2);
    EXPECT_TRUE(prefs->CommitFrame());
    prefs.reset();

    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("PlayerGold", 0), 80);
    // This key was not changed in the session, so it would be missing if recovery had started an
    // empty store and written just the pending changes.
    EXPECT_EQ(reopened->GetInt("MaxScore_FirstSteps", 0), 4100);
    EXPECT_EQ(reopened->GetInt("PlayLevelNumber_", 0), 2);
  }
}

TEST_F(PrefsFaultTest, ABusyStoreNeverMakesTheFrameWaitAndKeepsTheFrameForTheNextCommit) {
  auto prefs = Open();
  prefs->SetInt("PlayerGold", 10);
  ASSERT_TRUE(prefs->CommitFrame());

  // Another program holds the write lock.
  sqlite3* other = nullptr;
  // This connection has no busy timeout and does not wait itself, so it adds nothing to the sleep
  // count.
  ASSERT_EQ(sqlite3_open(prefs->Path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Opening and the first commit may have waited, so the count is compared with this value and not
  // with zero.
  const int sleepsBefore = vfs_.Sleeps();
  for (int frame = 0; frame < 3; ++frame) {
    prefs->SetInt("PlayerGold", 20 + frame);
    EXPECT_FALSE(prefs->CommitFrame());
  }
  EXPECT_EQ(vfs_.Sleeps(), sleepsBefore);
  EXPECT_TRUE(prefs->HasUncommittedWrites());
  // A lock held for a moment is nothing to tell the player about; one that stays is.
  EXPECT_EQ(prefs->Status().fault, StoreFault::None);
  // Adds no new values: the pending ones alone make each call try again. Together with the three
  // frames above, this makes exactly kBusyFramesBeforeNotice failed commits, and the last one must
  // turn the status to Busy.
  for (int frame = 3; frame < PlayerPrefs::kBusyFramesBeforeNotice; ++frame) prefs->CommitFrame();
  EXPECT_EQ(prefs->Status().fault, StoreFault::Busy);
  EXPECT_EQ(vfs_.Sleeps(), sleepsBefore);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(prefs->CommitFrame());
  EXPECT_EQ(prefs->Status().fault, StoreFault::None);
  prefs.reset();
  // The last of the values 20, 21 and 22 written while the lock was held.
  EXPECT_EQ(Open()->GetInt("PlayerGold", 0), 22);
}

TEST_F(PrefsFaultTest, AStoreLockedByAnotherProgramAtStartIsLeftAsItIs) {
  struct Case {
    const char* name;
    const char* lock;  // what the other program runs and keeps open
    bool readable;     // whether the store can still be read past the lock
  };
  // BEGIN IMMEDIATE blocks other writers but lets readers through. In exclusive locking mode the
  // connection keeps its locks after COMMIT until it closes, so the store can't even be read; the
  // INSERT makes it take them.
  const Case cases[] = {
      {"a writer's lock", "BEGIN IMMEDIATE", true},
      {"an exclusive lock",
       "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
       "INSERT INTO prefs VALUES (CAST('Other' AS BLOB), 0, 1); COMMIT",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    MakeStore();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder_.File("prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
    log_.Clear();
    {
      auto prefs = Open();
      // In the unreadable case the stored 77 is out of reach, so the default comes back.
      EXPECT_EQ(prefs->GetInt("PlayerGold", 0), c.readable ? 77 : 0);
      EXPECT_EQ(prefs->Status().willSave, c.readable);
      if (!c.readable) {
        EXPECT_EQ(prefs->Status().fault, StoreFault::Busy);
        EXPECT_EQ(log_.Count(LogLevel::Error, {"cannot be read", "another program holds its lock"}), 1);
      }
      prefs->SetInt("PlayerGold", 90);
      EXPECT_FALSE(prefs->CommitFrame());
      // The exclusive case has already committed and has no transaction open; closing the
      // connection is what frees its lock.
      if (c.readable) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      // With the lock gone, the store that was read at the start saves its 90. The other stays
      // unwritten for the whole session, although writing would now be possible.
      EXPECT_EQ(prefs->CommitFrame(), c.readable);
    }
    EXPECT_FALSE(log_.Has("damaged"));
    // Values the game never saw are never written over with its defaults.
    EXPECT_EQ(Open()->GetInt("PlayerGold", 0), c.readable ? 90 : 77);
    // Neither the lock nor the late save may cost a key that the session did not set.
    EXPECT_EQ(Open()->GetInt("MaxScore_FirstSteps", 0), 4100);
  }
}

TEST_F(PrefsFaultTest, ADiskThatFillsDuringPlayIsSavedOnceFreedAndAQuitStillFailingSaysSo) {
  auto prefs = Open();
  prefs->SetInt("PlayerGold", 10);
  ASSERT_TRUE(prefs->CommitFrame());

  // Set after a good commit, so the fault hits a store that is already open and not its start.
  vfs_.diskFull = true;
  prefs->SetInt("PlayerGold", 20);
  EXPECT_FALSE(prefs->CommitFrame());
  EXPECT_EQ(log_.Count(LogLevel::Error, {"Could not save", "disk is full"}), 1);
  EXPECT_EQ(prefs->Status().fault, StoreFault::DiskFull);
  vfs_.diskFull = false;
  EXPECT_TRUE(prefs->Commit());
  EXPECT_EQ(prefs->Status().fault, StoreFault::None);

  vfs_.diskFull = true;
  prefs->SetInt("PlayerGold", 30);
  prefs->SetInt("PlayerDiamond", 1);
  // Quits with the disk still full. The destructor can't save the two changes, gold and diamond,
  // and must report that number.
  prefs.reset();
  EXPECT_EQ(log_.Count(LogLevel::Error, {"Quit", "2 preference changes", "not saved", "disk is full"}), 1);
  vfs_.diskFull = false;
  // The last value that reached the disk; the 30 went with the failed quit.
  EXPECT_EQ(Open()->GetInt("PlayerGold", 0), 20);
}

TEST_F(PrefsFaultTest, AnEmptyFileOrAForeignDatabaseBecomesAFreshStoreAndTheLogSaysWhich) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* logged;
  };
  const Case cases[] = {
      {"zero bytes", [](const std::string& path) { std::ofstream(path, std::ios::binary); }, "empty file"},
      {"a database of another program",
       [](const std::string& path) {
         // A valid SQLite file with a table of its own, so it passes as a database and differs
         // from a store just by having no prefs table.
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('x')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       },
       "no prefs table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    c.make(folder_.File("prefs.db"));
    log_.Clear();
    {
      auto prefs = Open();
      EXPECT_TRUE(prefs->IsPersistent());
      prefs->SetInt("PlayerGold", 5);
    }
    EXPECT_EQ(log_.Count(LogLevel::Warning, {folder_.File("prefs.db"), c.logged, "fresh store"}), 1);
    // The old file is not kept under another name, and closing the store leaves no side files.
    EXPECT_EQ(Listing(folder_.Path()), "prefs.db ");
    log_.Clear();
    EXPECT_EQ(Open()->GetInt("PlayerGold", 0), 5);
    // The second opening must find an ordinary store, so the warning is not repeated.
    EXPECT_EQ(log_.Count(LogLevel::Warning, {}), 0);
  }
}

// A store whose presence cannot even be looked up (here a folder that is a link to itself; for a
// player, a folder they may not search) may hold progress: it is neither taken for a missing one
// and made afresh, nor written this session, and the dump fails rather than print nothing.
TEST_F(PrefsFaultTest, AStoreThatCannotBeLookedUpIsNeitherMadeAfreshNorWritten) {
  const std::string loop = folder_.File("loop");
  // Resolving a link to itself fails with a loop error and not with "no such file", so the store
  // can't be taken for a missing one.
  fs::create_directory_symlink(loop, loop);
  {
    PlayerPrefs prefs(loop, [] { return FixedTime(); });
    EXPECT_FALSE(prefs.Status().willSave);
    prefs.SetInt("PlayerGold", 5);
  }
  EXPECT_EQ(log_.Count(LogLevel::Error, {loop, "cannot be read", "will not be saved"}), 1);
  // Nothing was read, so the message about playing on with the values read must not appear.
  EXPECT_EQ(log_.Count(LogLevel::Error, {"Playing on with the 0 values read"}), 0);

  PrefMap values;
  std::string error;
  // A failed lookup has to come back as Failed with the path in the error text, so the caller can
  // tell it from a store without values.
  EXPECT_EQ(PrefsDatabase::ReadOnly(loop + "/prefs.db", values, error), PrefsDatabase::ReadOutcome::Failed);
  EXPECT_NE(error.find(loop), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
