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
// Only damage moves a file: SQLite calling it not a database or corrupt, a failed quick_check, or
// a prefs table it cannot read. A file that is merely out of reach (full disk, no write
// permission, a side file in the way, another program's lock) stays exactly as it is.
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

// Why the store cannot be read or written just now, grouped by what the player can do about it.
enum class StoreFault {
  None,
  DiskFull,    // no free space or no free inodes
  ReadOnly,    // the file or its folder may not be written
  Busy,        // another program holds the store's lock
  Unopenable,  // anything else: a side file or a folder in the way, an I/O error
};

class PrefsDatabase {
 public:
  // The local time a damaged file is set aside at; it names the copy ("20261222T101500").
  using TimeSource = std::function<DateTime()>;

  struct OpenResult {
    bool writable = false;    // Write may be called
    bool valuesRead = false;  // values holds every row of the file (also true for a new store)
    StoreFault fault = StoreFault::None;  // why the store is not writable
    std::string cause;                    // the same for the log: plain words, then SQLite's
  };

  enum class ReadOutcome { Read, Absent, Failed };

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens the store at path for writing and fills values with every row; a missing file is
  // created. A damaged file is renamed to "<path>.corrupt-<time>" (its -wal moved along as
  // "<that name>-wal", its -shm removed), an error line says so, and a fresh store takes its
  // place. A file that cannot be opened for writing for any other reason is left alone; its
  // rows are then read through a read-only connection when that is possible (valuesRead) and
  // the result says why it cannot be written. An empty file, or a database without the prefs
  // table, gets the table, and a warning says which it was. Waits up to busyWaitMs for another
  // program's lock.
  OpenResult Open(const std::string& path, const TimeSource& now, int busyWaitMs,
                  PrefMap& values);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // How long Write waits for another program's lock before it fails (0: not at all).
  void SetBusyWait(int milliseconds);

  // Applies the batch in one transaction; on failure rolls it back and returns false with the
  // reason in LastError() and LastFault(). The file then holds exactly what it held before.
  bool Write(const PrefBatch& batch);

  // Copies the WAL into the main file and syncs both, so that committed values also survive a
  // power loss. Worth its cost on pause and quit, not every frame.
  bool Checkpoint();

  const std::string& LastError() const { return lastError_; }
  // The last error by what the player can do about it, and in the log's words.
  StoreFault LastFault() const;
  std::string LastCause() const;

  // Reads every row of the store at path without changing anything on disk: nothing is created,
  // moved or repaired, and no side file is made when the store has no log to replay. Absent
  // when there is no file; Failed, with the reason in error, when it cannot be read or is
  // damaged. Safe while another process has the store open.
  static ReadOutcome ReadOnly(const std::string& path, PrefMap& values, std::string& error);

 private:
  // Where a damaged file at path is moved at time t: "<path>.corrupt-20261222T101500", with
  // "-2", "-3", ... added when that name (or its -wal) is taken, so an earlier copy survives.
  static std::string SetAsideName(const std::string& path, const DateTime& t);

  // What an attempt to open an existing file found. Unwritable: every row was read, but the file
  // cannot be written; Unreadable: not even that.
  enum class Outcome { Ready, Damaged, Unwritable, Unreadable };

  Outcome OpenExisting(const std::string& path, int busyWaitMs, PrefMap& values);
  // The checks and the load that opening and ReadOnly share, on the open connection: quick_check,
  // then every row of the prefs table when there is one (hasTable). Damaged or Unreadable on
  // failure, with the error kept; Ready otherwise.
  Outcome CheckAndLoad(PrefMap& values, bool& hasTable, std::string& otherTables);
  bool CreateFresh(const std::string& path, int busyWaitMs);
  bool Configure();
  bool Load(PrefMap& values);
  bool Prepare();
  bool SetAside(const std::string& path, const TimeSource& now, const std::string& reason);
  bool Exec(const char* sql);
  bool Step(sqlite3_stmt* statement);
  bool Fail(const std::string& what);
  // Keeps the error of a call that returned rc outside a statement (open, prepare).
  void Record(int rc, const std::string& what);
  // The fault and the log's words for the last error.
  void Describe(OpenResult& result) const;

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
  int lastErrno_ = 0;
};

}  // namespace engine
