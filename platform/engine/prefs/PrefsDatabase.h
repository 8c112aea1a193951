#pragma once
// The SQLite side of the preference store: one connection to one file, the check and setting
// aside of a damaged file at open, the load of every row, and the commit of one batch of writes
// in one transaction. Knows nothing of frames; PlayerPrefs decides when to commit.
//
// Layout: table prefs(key BLOB primary key, type INTEGER, value). Keys and strings are BLOBs so
// that any bytes survive unchanged; ints are INTEGERs; floats are INTEGERs holding their IEEE-754
// bits, because SQLite stores a NaN REAL as NULL and the store must give back what it was given.
// The file runs in WAL mode with synchronous=NORMAL: a commit reaches the operating system before
// Write returns, so a killed process loses nothing committed, and a transaction cut short by a
// kill is discarded whole when the file is next opened.
//
// Main thread only; not safe to share between threads.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/core/DateTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

// The alternative's index is the PrefType: 0 int, 1 float, 2 string.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// Keys in byte order (the order of the dump and of SQLite's BLOB comparison).
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The writes of one or more frames, coalesced per key. clearAll runs first; then each key is set
// to its value, or deleted when the value is empty.
struct PrefBatch {
  bool clearAll = false;
  std::map<std::string, std::optional<PrefValue>, std::less<>> writes;

  bool Empty() const { return !clearAll && writes.empty(); }
};

class PrefsDatabase {
 public:
  // The local time a damaged file is set aside at; it names the copy ("20261222T101500").
  using TimeSource = std::function<DateTime()>;

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens the store at path and fills values with every row. A file that cannot be opened, is
  // not a database, fails PRAGMA quick_check or does not hold a readable prefs table is renamed
  // to "<path>.corrupt-<time>" (its -wal moved along as "<that name>-wal", its -shm removed),
  // an error line says so, and a fresh store is created in its place. A file locked by another
  // process is left alone. False when no usable store could be had; the caller then runs on
  // memory alone and every Write fails.
  bool Open(const std::string& path, const TimeSource& now, PrefMap& values);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Applies the batch in one transaction; on failure rolls it back and returns false with the
  // reason in LastError(). The file then holds exactly what it held before.
  bool Write(const PrefBatch& batch);

  // Copies the WAL into the main file and syncs both, so that committed values also survive a
  // power loss. Worth its cost on pause and quit, not every frame.
  bool Checkpoint();

  const std::string& LastError() const { return lastError_; }

 private:
  // Where a damaged file at path is moved at time t: "<path>.corrupt-20261222T101500", with
  // "-2", "-3", ... added when that name (or its -wal) is taken, so an earlier copy survives.
  static std::string SetAsideName(const std::string& path, const DateTime& t);

  enum class OpenOutcome { Ready, Damaged, Unavailable };

  OpenOutcome OpenExisting(const std::string& path, PrefMap& values, std::string& reason);
  bool CreateFresh(const std::string& path);
  bool Configure();
  bool Load(PrefMap& values);
  bool Prepare();
  bool SetAside(const std::string& path, const TimeSource& now, const std::string& reason);
  bool Exec(const char* sql);
  bool Step(sqlite3_stmt* statement);
  bool Fail(const std::string& what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::string path_;
  std::string lastError_;
  int lastCode_ = 0;
};

}  // namespace engine
