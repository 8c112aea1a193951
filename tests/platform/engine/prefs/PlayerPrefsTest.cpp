/*
 * Runs PlayerPrefs on real SQLite files in a temporary folder and checks what it returns, what it
 * logs and what it leaves on disk. The usual path is to open a store, change it, commit or destroy
 * it, and open another on the same folder to see what was saved, so the first store has to be gone
 * before the second opens. Damage is made by writing raw bytes over prefs.db while no store is
 * open. LogCapture is shared by a whole test, which is why some steps clear it before they count
 * messages.
 */
#include "platform/engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "tests/platform/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::FixedTime;
using prefs_test::LogCapture;
using prefs_test::TempFolder;

// The last part is the time the store's clock gives, so the tests pass a fixed clock to know this
// name ahead.
const char* kSetAside = "prefs.db.corrupt-20261222T101500";

// A missing file reads as an empty string, not as a failure. The damage test relies on this for
// side files that are gone.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the bytes are in the file before a store opens it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Gives the same bytes for the same size (17, 148, 28, ...), so a test can build the expected
// contents again instead of keeping them. The first byte is not the "S" that a SQLite file starts
// with, so the result is not taken for a database.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 17) % 251);
  return bytes;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // The caller owns the store, and its destructor commits what is still pending. Ending a scope or
  // calling reset() therefore stands for quitting the game.
  std::unique_ptr<PlayerPrefs> Open() {
    return std::make_unique<PlayerPrefs>(folder_.Path(), [] { return FixedTime(); });
  }

  TempFolder folder_;
  LogCapture log_;
};

TEST_F(PlayerPrefsTest, EveryTypeSurvivesCloseAndReopen) {
  struct IntCase { std::string key; std::int32_t value; };
  struct FloatCase { std::string key; float value; };
  struct StringCase { std::string key; std::string value; };
  // Several keys would change the SQL if they were pasted into a statement. The one with a NUL is
  // built with its length of 10, because a plain literal would stop at "nul" and become the same
  // key as the next entry.
  const IntCase ints[] = {
      {"PlayerGold", 1234},
      {"'; DROP TABLE x; --", -1},
      {"Robert'); DROP TABLE prefs;--", std::numeric_limits<std::int32_t>::min()},
      {"MusicUnlock_Guide \"quoted\" %_*?", std::numeric_limits<std::int32_t>::max()},
      {std::string("nul\0inside", 10), 7},
      {"nul", 8},  // a prefix of the key above, which must stay a key of its own
  };
  // Values that a detour through text or a SQL REAL could lose: SQLite, for one, turns a bound NaN
  // into NULL.
  const FloatCase floats[] = {
      {"RhythmLineHeightInit_", -999.0f},
      {"RhythmLineHeight_", 0.1f},
      {"negative zero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"infinite", -std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
  };
  // An empty string must come back as a stored value and not as the default, and the six raw bytes
  // include a NUL and 0xff, which is not valid UTF-8.
  const StringCase strings[] = {
      {"_LastNameID_", ""},
      {"CurrentChallengeLevel_", "null"},
      {"名前\tkey\nwith breaks", "Ünïcødé ♪ 曲"},
      {"x", "x'); DELETE FROM prefs; --"},
      {"bytes", std::string("\0\xff\x01\"'\\", 6)},
  };

  // The defaults, 42 and "default", are not among the stored values, so a lost key can't pass for
  // a right answer.
  auto check = [&](const PlayerPrefs& prefs) {
    for (const IntCase& c : ints) EXPECT_EQ(prefs.GetInt(c.key, 42), c.value) << c.key;
    // Compared by bits, since NaN is not equal to itself and -0.0 equals 0.0.
    for (const FloatCase& c : floats) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat(c.key, 42.0f)),
                std::bit_cast<std::uint32_t>(c.value))
          << c.key;
    }
    for (const StringCase& c : strings) EXPECT_EQ(prefs.GetString(c.key, "default"), c.value);
  };

  {
    auto prefs = Open();
    ASSERT_TRUE(prefs->IsPersistent());
    for (const IntCase& c : ints) prefs->SetInt(c.key, c.value);
    for (const FloatCase& c : floats) prefs->SetFloat(c.key, c.value);
    for (const StringCase& c : strings) prefs->SetString(c.key, c.value);
    // An empty key is dropped on setting and leaves nothing to read.
    prefs->SetInt("", 5);
    EXPECT_FALSE(prefs->HasKey(""));
    // Runs before the commit as well, because reads must see values that are not on disk yet.
    check(*prefs);
    EXPECT_TRUE(prefs->CommitFrame());
    // Left for the destructor to commit, as on quit.
    prefs->SetInt("PlayLevelNumber_", 3);
  }
  auto prefs = Open();
  check(*prefs);
  EXPECT_EQ(prefs->GetInt("PlayLevelNumber_", 0), 3);
  EXPECT_EQ(prefs->GetInt("never set", -1), -1);
  EXPECT_EQ(prefs->GetString("never set", "-1"), "-1");
  EXPECT_EQ(log_.Count(LogLevel::Error, {}), 0);
}

TEST_F(PlayerPrefsTest, DeletesPersistInTheOrderTheyWereMade) {
  {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    prefs->SetString("c", "three");
    ASSERT_TRUE(prefs->CommitFrame());
    prefs->DeleteKey("b");
    ASSERT_TRUE(prefs->CommitFrame());
  }
  {
    auto prefs = Open();
    EXPECT_TRUE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->HasKey("b"));
    // One frame: everything goes, then "d" is set, then "a" comes back, then "d" goes again.
    prefs->DeleteAll();
    // The stored "a" = 1 and "c" go first, so "a" = 10 is all that may remain. Applying the
    // deletion last would leave nothing, and losing the final delete would leave "d".
    prefs->SetInt("d", 4);
    prefs->SetInt("a", 10);
    prefs->DeleteKey("d");
    EXPECT_FALSE(prefs->HasKey("c"));
    ASSERT_TRUE(prefs->CommitFrame());
  }
  auto prefs = Open();
  std::ostringstream dump;
  prefs->Dump(dump);
  EXPECT_EQ(dump.str(), "a\tint\t10\n");
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefaultAndOneWarning) {
  auto prefs = Open();
  prefs->SetInt("SetVoice_", 1);
  prefs->SetString("NextTrialRole_", "1");

  // Two wrong reads of the same key, as float and as string, must give one warning between them,
  // and it names the type that is stored.
  EXPECT_EQ(prefs->GetFloat("SetVoice_", 0.5f), 0.5f);
  EXPECT_EQ(prefs->GetString("SetVoice_", "d"), "d");
  EXPECT_EQ(prefs->GetInt("NextTrialRole_", -1), -1);
  EXPECT_EQ(prefs->GetInt("SetVoice_", 0), 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning, {"\"SetVoice_\"", "int"}), 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning, {"\"NextTrialRole_\"", "string"}), 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning, {}), 2);

  // Setting another type replaces the key.
  prefs->SetFloat("SetVoice_", 2.5f);
  EXPECT_EQ(prefs->GetFloat("SetVoice_", 0.0f), 2.5f);
  EXPECT_EQ(prefs->GetInt("SetVoice_", -7), -7);
}

TEST_F(PlayerPrefsTest, DumpListsEveryKeySortedByBytes) {
  auto prefs = Open();
  prefs->SetString("b", "two words");
  prefs->SetFloat("RhythmLineHeight_", 0.1f);
  prefs->SetFloat("RhythmLineHeightInit_", -999.0f);
  prefs->SetFloat("Big", 3.4028235e38f);
  prefs->SetInt("a", -5);
  prefs->SetString("tab\tkey", "line\nbreak\\slash\x01");
  prefs->SetString("ü", "");

  std::ostringstream out;
  prefs->Dump(out);
  // Byte order puts capitals before small letters, "I" (0x49) before "_" (0x5f), and "ü", which
  // starts with 0xc3, last. Tabs, line breaks, backslashes and control bytes are escaped so that
  // an entry stays on one line with three fields.
  EXPECT_EQ(out.str(),
            "Big\tfloat\t3.4028235e+38\n"
            "RhythmLineHeightInit_\tfloat\t-999\n"
            "RhythmLineHeight_\tfloat\t0.1\n"
            "a\tint\t-5\n"
            "b\tstring\ttwo words\n"
            "tab\\tkey\tstring\tline\\nbreak\\\\slash\\x01\n"
            "ü\tstring\t\n");
}

TEST_F(PlayerPrefsTest, DamagedStoreIsSetAsideAndAFreshOneStarts) {
  // A real store whose pages after the first are overwritten: it opens, then fails its check.
  auto damagedStore = [this] {
    {
      auto prefs = Open();
      for (int i = 0; i < 300; ++i) prefs->SetString("MaxScore_" + std::to_string(i), Garbage(200));
    }
    std::string bytes = ReadFile(folder_.File("prefs.db"));
    // The first 4096 bytes, with the database header, stay as they were. The 300 values of 200
    // bytes make the file far longer than that, or this subtraction would wrap around.
    std::string noise = Garbage(bytes.size() - 4096);
    bytes.replace(4096, noise.size(), noise);
    return bytes;
  };
  struct Case {
    const char* name;
    std::function<std::string()> contents;
    bool sideFiles;
  };
  const Case cases[] = {
      {"garbage bytes", [] { return Garbage(10000); }, true},
      {"short garbage", [] { return std::string("not a database"); }, false},
      {"damaged pages", damagedStore, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    // Must run before the write below, because the damaged store is built in this same folder and
    // then read back.
    const std::string contents = c.contents();
    WriteFile(folder_.File("prefs.db"), contents);
    if (c.sideFiles) {
      WriteFile(folder_.File("prefs.db-wal"), "log of the damaged store");
      WriteFile(folder_.File("prefs.db-shm"), "index");
    }
    log_.Clear();
    {
      auto prefs = Open();
      EXPECT_TRUE(prefs->IsPersistent());
      EXPECT_FALSE(prefs->HasKey("MaxScore_0"));
      prefs->SetInt("PlayerGold", 50);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error, {"damaged", folder_.File(kSetAside)}), 1);
    // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of raw bytes.
    EXPECT_TRUE(ReadFile(folder_.File(kSetAside)) == contents);
    // SQLite may empty an unreadable log while probing; what matters is that neither side file
    // is left to the fresh store.
    for (const char* side : {"prefs.db-wal", "prefs.db-shm"}) {
      std::string left = ReadFile(folder_.File(side));
      EXPECT_TRUE(left != "log of the damaged store" && left != "index") << side;
    }
    log_.Clear();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("PlayerGold", 0), 50);
    EXPECT_EQ(log_.Count(LogLevel::Error, {}), 0);
  }
}

TEST_F(PlayerPrefsTest, ASecondDamageAtTheSameTimeKeepsTheFirstCopy) {
  WriteFile(folder_.File("prefs.db"), Garbage(5000));
  // Opening alone sets the damaged file aside, so the store can be closed again at once.
  Open().reset();
  WriteFile(folder_.File("prefs.db"), "second");
  Open().reset();
  EXPECT_EQ(ReadFile(folder_.File(kSetAside)), Garbage(5000));
  EXPECT_EQ(ReadFile(folder_.File(std::string(kSetAside) + "-2")), "second");
}

TEST_F(PlayerPrefsTest, AFailedCommitKeepsTheValuesAndIsRetried) {
  auto prefs = Open();
  prefs->SetInt("PlayerGold", 10);
  ASSERT_TRUE(prefs->CommitFrame());

  // Another connection holds the write lock, as a stuck process or a full disk would stop us.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(prefs->Path().c_str(), &other), SQLITE_OK);
  // Takes the write lock at once and keeps it until the COMMIT below; a plain BEGIN would wait for
  // the first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  prefs->SetInt("PlayerGold", 20);
  prefs->SetString("_LastNameID_", "Guide");
  EXPECT_FALSE(prefs->CommitFrame());
  prefs->SetInt("PlayerDiamond", 3);
  EXPECT_FALSE(prefs->CommitFrame());
  EXPECT_EQ(prefs->GetInt("PlayerGold", 0), 20);
  EXPECT_TRUE(prefs->HasUncommittedWrites());
  // Two frames failed, but the cause is logged once.
  EXPECT_EQ(log_.Count(LogLevel::Error, {"Could not save preferences"}), 1);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(prefs->CommitFrame());
  EXPECT_FALSE(prefs->HasUncommittedWrites());
  EXPECT_EQ(log_.Count(LogLevel::Info, {"saved", "again"}), 1);

  prefs.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("PlayerGold", 0), 20);
  EXPECT_EQ(reopened->GetString("_LastNameID_", ""), "Guide");
  EXPECT_EQ(reopened->GetInt("PlayerDiamond", 0), 3);
}

TEST_F(PlayerPrefsTest, WithoutAUsableFolderTheStorePlaysOnInMemory) {
  WriteFile(folder_.File("file"), "a file, not a folder");
  // The path runs through a regular file, so the folder can't be created.
  PlayerPrefs prefs(folder_.File("file/data"), [] { return FixedTime(); });
  prefs.SetInt("PlayerGold", 5);
  EXPECT_EQ(prefs.GetInt("PlayerGold", 0), 5);
  EXPECT_FALSE(prefs.CommitFrame());
  EXPECT_NE(prefs.Status().fault, StoreFault::None);
  EXPECT_EQ(log_.Count(LogLevel::Error, {folder_.File("file/data/prefs.db"), "cannot be written"}), 1);
}

TEST_F(PlayerPrefsTest, AFolderInThePlaceOfTheStoreIsLeftAloneAndNothingIsWrittenOverIt) {
  fs::create_directories(folder_.File("prefs.db/inside"));
  {
    auto prefs = Open();
    EXPECT_FALSE(prefs->IsPersistent());
    // Nothing could be read from that path, so the session is not allowed to save, and the change
    // is reported as lost on quit.
    EXPECT_EQ(prefs->Status().fault, StoreFault::Unopenable);
    EXPECT_FALSE(prefs->Status().willSave);
    prefs->SetInt("PlayerGold", 50);
    EXPECT_FALSE(prefs->Commit());
  }
  EXPECT_EQ(log_.Count(LogLevel::Error, {"cannot be read", "folder", "will not be saved"}), 1);
  EXPECT_EQ(log_.Count(LogLevel::Error, {"Quit with 1 preference changes not saved"}), 1);
  EXPECT_TRUE(fs::is_directory(folder_.File("prefs.db/inside")));
  EXPECT_FALSE(fs::exists(folder_.File(kSetAside)));
}

TEST_F(PlayerPrefsTest, InstanceIsTheLivingStore) {
  EXPECT_EQ(PlayerPrefs::Instance(), nullptr);
  {
    auto prefs = Open();
    EXPECT_EQ(PlayerPrefs::Instance(), prefs.get());
  }
  EXPECT_EQ(PlayerPrefs::Instance(), nullptr);
}

}  // namespace
}  // namespace engine
