#include "platform/engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/core/Clock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int Primary(int code) { return code & 0xff; }

// What SQLite says when the bytes themselves are wrong; nothing else counts as damage.
bool IsDamage(int code) { return Primary(code) == SQLITE_NOTADB || Primary(code) == SQLITE_CORRUPT; }

// errno is only worth reading for the codes that come from a failed system call; for the others
// SQLite leaves an older value in place.
bool CarriesErrno(int code) { return Primary(code) == SQLITE_CANTOPEN || Primary(code) == SQLITE_IOERR; }

StoreFault Classify(int code, int sysErrno) {
  switch (Primary(code)) {
    case SQLITE_FULL:
      return StoreFault::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFault::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreFault::ReadOnly;
    default:
      break;
  }
  if (CarriesErrno(code)) {
    switch (sysErrno) {
      case ENOSPC:
      case EDQUOT:
        return StoreFault::DiskFull;
      case EACCES:
      case EPERM:
      case EROFS:
        return StoreFault::ReadOnly;
      default:
        break;
    }
  }
  return StoreFault::Unopenable;
}

// Whether the file system holding folder has no free block or no free inode left. SQLite's errno
// does not always tell: a file it could not create for want of an inode can be reported with the
// errno of a later call.
bool FileSystemIsFull(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return false;
  return info.f_bavail == 0 || (info.f_files > 0 && info.f_favail == 0);
}

const char* PlainWords(StoreFault fault) {
  switch (fault) {
    case StoreFault::None: return "it can be used";
    case StoreFault::DiskFull: return "the disk is full";
    case StoreFault::ReadOnly: return "the file or its folder is read-only";
    case StoreFault::Busy: return "another program holds its lock";
    case StoreFault::Unopenable: return "it cannot be opened";
  }
  return "it cannot be opened";
}

// A side file SQLite cannot use (present, but a folder or something else that is not a file):
// its name, or empty.
std::string SideFileInTheWay(const std::string& path) {
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path + suffix, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      return fs::path(path + suffix).filename().string();
    }
  }
  return {};
}

// "it is a folder, not a file", or empty for a regular file (or a link to one).
std::string NotAFile(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::is_regular_file(status)) return {};
  return fs::is_directory(status) ? "it is a folder, not a file" : "it is not a regular file";
}

// A URI for sqlite3_open_v2 naming the file at path, with the bytes a URI reserves escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    bool plain = std::isalnum(byte) != 0 || std::strchr("/-._~", c) != nullptr;
    if (plain && byte < 0x80) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  if (data == nullptr || size <= 0) return {};
  return std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// One row as stored, or nothing when the row is not one this store writes.
std::optional<PrefValue> ReadValue(sqlite3_stmt* statement) {
  int valueType = sqlite3_column_type(statement, 2);
  switch (sqlite3_column_int64(statement, 1)) {
    case static_cast<int>(PrefType::Int): {
      if (valueType != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(statement, 2);
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return PrefValue(std::in_place_index<0>, static_cast<std::int32_t>(v));
    }
    case static_cast<int>(PrefType::Float): {
      if (valueType != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 bits = sqlite3_column_int64(statement, 2);
      if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      auto pattern = static_cast<std::uint32_t>(bits);
      return PrefValue(std::in_place_index<1>, std::bit_cast<float>(pattern));
    }
    case static_cast<int>(PrefType::String):
      if (valueType != SQLITE_BLOB && valueType != SQLITE_TEXT) return std::nullopt;
      return PrefValue(std::in_place_index<2>, std::string(ColumnBytes(statement, 2)));
    default:
      return std::nullopt;
  }
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* statement, const PrefValue& value) {
  sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
  switch (value.index()) {
    case 0:
      sqlite3_bind_int(statement, 3, std::get<0>(value));
      break;
    case 1:
      sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(std::get<1>(value)));
      break;
    default: {
      const std::string& text = std::get<2>(value);
      // data() of an empty string is still non-null, so "" is stored as an empty BLOB, not NULL.
      sqlite3_bind_blob64(statement, 3, text.data(), text.size(), SQLITE_STATIC);
      break;
    }
  }
}

void Finalize(sqlite3_stmt*& statement) {
  sqlite3_finalize(statement);
  statement = nullptr;
}

void RemoveFileIfPresent(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

void PrefsDatabase::Close() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
    Finalize(*s);
  }
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path, const TimeSource& now,
                                              int busyWaitMs, PrefMap& values) {
  Close();
  values.clear();
  path_ = path;
  OpenResult result;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::none) {
    // Whether the file is there cannot be learnt (a folder on the way may not be searched, an I/O
    // error): it may hold progress, so it is neither made afresh nor taken for an empty store.
    result.fault = StoreFault::Unopenable;
    result.cause = std::string(PlainWords(result.fault)) + " (" + path + ": " + ec.message() + ")";
    return result;
  }
  if (status.type() == fs::file_type::not_found) {
    // Side files without their database belong to no store; left in place, SQLite would try to
    // replay an old log into the new file.
    RemoveFileIfPresent(path + "-wal");
    RemoveFileIfPresent(path + "-shm");
    result.valuesRead = true;
    if (CreateFresh(path, busyWaitMs)) {
      result.writable = true;
    } else {
      Describe(result);
      // An empty file left by the failed attempt would read as an empty store next time.
      if (fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0) {
        fs::remove(path, ec);
      }
    }
    return result;
  }
  if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
    result.fault = StoreFault::Unopenable;
    result.cause = notAFile;
    return result;
  }
  switch (OpenExisting(path, busyWaitMs, values)) {
    case Outcome::Ready:
      result.writable = true;
      result.valuesRead = true;
      return result;
    case Outcome::Unwritable:
      result.valuesRead = true;
      Describe(result);
      return result;
    case Outcome::Unreadable: {
      Describe(result);
      std::string error;
      result.valuesRead = ReadOnly(path, values, error) == ReadOutcome::Read;
      if (!result.valuesRead) values.clear();
      return result;
    }
    case Outcome::Damaged:
      break;
  }
  values.clear();
  if (!SetAside(path, now, lastError_)) {
    result.fault = StoreFault::Unopenable;
    result.cause = lastError_;
    return result;
  }
  result.valuesRead = true;
  if (CreateFresh(path, busyWaitMs)) {
    result.writable = true;
  } else {
    Describe(result);
  }
  return result;
}

PrefsDatabase::Outcome PrefsDatabase::OpenExisting(const std::string& path, int busyWaitMs,
                                                   PrefMap& values) {
  std::error_code ec;
  const bool emptyFile = fs::file_size(path, ec) == 0 && !ec;
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    Record(rc, "opening");
    Close();
    return IsDamage(lastCode_) ? Outcome::Damaged : Outcome::Unreadable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyWaitMs);

  bool hasTable = false;
  std::string otherTables;
  if (Outcome checked = CheckAndLoad(values, hasTable, otherTables); checked != Outcome::Ready) {
    values.clear();
    Close();
    return checked;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    lastCode_ = SQLITE_READONLY;
    lastErrno_ = 0;
    lastError_ = "the file opens for reading only";
    Close();
    return Outcome::Unwritable;
  }
  if (!Configure() || !Prepare()) {
    Outcome outcome = IsDamage(lastCode_) ? Outcome::Damaged : Outcome::Unwritable;
    if (outcome == Outcome::Damaged) values.clear();
    Close();
    return outcome;
  }
  // The write lock, taken once without writing: a store that reads but cannot be written (a
  // read-only side file, a file opened for reading only) shows itself now, not at the first
  // commit. Another program's lock is no reason to stop: commits wait for it frame by frame.
  if (Step(begin_)) {
    Step(rollback_);
  } else if (Classify(lastCode_, lastErrno_) != StoreFault::Busy) {
    Close();
    return Outcome::Unwritable;
  }
  if (!hasTable) {
    if (emptyFile) {
      Log::Warningf("Preference store {0} was an empty file (0 bytes); made a fresh store in it",
                    path);
    } else {
      Log::Warningf("Preference store {0} held no prefs table ({1}); made a fresh store in it",
                    path, otherTables.empty() ? std::string("no tables at all")
                                              : "only the tables " + otherTables);
    }
  }
  return Outcome::Ready;
}

PrefsDatabase::Outcome PrefsDatabase::CheckAndLoad(PrefMap& values, bool& hasTable,
                                                   std::string& otherTables) {
  auto failed = [this](int rc, const char* what) {
    Record(rc, what);
    return IsDamage(lastCode_) ? Outcome::Damaged : Outcome::Unreadable;
  };
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) verdict = ColumnText(check, 0);
  if (rc != SQLITE_ROW) {
    Outcome outcome = failed(rc, "quick_check");
    sqlite3_finalize(check);
    return outcome;
  }
  sqlite3_finalize(check);
  if (verdict != "ok") {
    lastCode_ = SQLITE_CORRUPT;
    lastErrno_ = 0;
    lastError_ = "quick_check: " + verdict;
    return Outcome::Damaged;
  }

  sqlite3_stmt* schema = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                          -1, &schema, nullptr);
  hasTable = false;
  otherTables.clear();
  while (rc == SQLITE_OK && (rc = sqlite3_step(schema)) == SQLITE_ROW) {
    std::string name = ColumnText(schema, 0);
    if (name == "prefs") {
      hasTable = true;
    } else {
      otherTables += (otherTables.empty() ? "" : ", ") + name;
    }
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) {
    Outcome outcome = failed(rc, "reading the schema");
    sqlite3_finalize(schema);
    return outcome;
  }
  sqlite3_finalize(schema);
  if (hasTable && !Load(values)) {
    // A prefs table of another shape is no store of ours: it is treated as damage.
    if (Primary(lastCode_) == SQLITE_ERROR) return Outcome::Damaged;
    return IsDamage(lastCode_) ? Outcome::Damaged : Outcome::Unreadable;
  }
  return Outcome::Ready;
}

bool PrefsDatabase::CreateFresh(const std::string& path, int busyWaitMs) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Record(rc, "creating");
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyWaitMs);
  if (!Configure() || !Prepare()) {
    Close();
    return false;
  }
  return true;
}

bool PrefsDatabase::Configure() {
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) {
    return Fail("journal_mode");
  }
  int rc = sqlite3_step(mode);
  std::string got = rc == SQLITE_ROW ? ColumnText(mode, 0) : "";
  if (rc != SQLITE_ROW) Fail("journal_mode");
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) return false;
  if (got != "wal") {
    Log::Warningf("Preference store {0} runs in journal mode {1}, not WAL", path_, got);
  }
  return Exec("PRAGMA synchronous=NORMAL") &&
         Exec("CREATE TABLE IF NOT EXISTS prefs ("
              "key BLOB PRIMARY KEY NOT NULL, "
              "type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
              "value NOT NULL) WITHOUT ROWID");
}

bool PrefsDatabase::Load(PrefMap& values) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr) !=
      SQLITE_OK) {
    return Fail("reading the prefs table");
  }
  int skipped = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string_view key = ColumnBytes(select, 0);
    std::optional<PrefValue> value = ReadValue(select);
    if (key.empty() || !value) {
      ++skipped;
      continue;
    }
    values.insert_or_assign(std::string(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) Fail("reading the prefs table");
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return false;
  if (skipped > 0) {
    Log::Warningf("Preference store {0}: skipped {1} rows that hold no int, float or string",
                  path_, skipped);
  }
  return true;
}

bool PrefsDatabase::Prepare() {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Entry entries[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (const Entry& e : entries) {
    if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) !=
        SQLITE_OK) {
      return Fail(std::string("preparing ") + e.sql);
    }
  }
  return true;
}

void PrefsDatabase::SetBusyWait(int milliseconds) {
  if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

bool PrefsDatabase::Write(const PrefBatch& batch) {
  if (db_ == nullptr) {
    lastError_ = "no store is open";
    lastCode_ = SQLITE_CANTOPEN;
    lastErrno_ = 0;
    return false;
  }
  if (!Step(begin_)) return false;
  bool ok = !batch.clearAll || Step(eraseAll_);
  for (auto it = batch.writes.begin(); ok && it != batch.writes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* statement = value ? upsert_ : erase_;
    BindKey(statement, key);
    if (value) BindValue(statement, *value);
    ok = Step(statement);
  }
  if (ok) ok = Step(commit_);
  if (!ok && sqlite3_get_autocommit(db_) == 0) {
    // Some errors (a full disk among them) end the transaction themselves; roll back only one
    // that is still open, and keep the first error as the one to report.
    std::string error = lastError_;
    int code = lastCode_, sysErrno = lastErrno_;
    Step(rollback_);
    lastError_ = error;
    lastCode_ = code;
    lastErrno_ = sysErrno;
  }
  return ok;
}

bool PrefsDatabase::Checkpoint() {
  if (db_ == nullptr) {
    lastError_ = "no store is open";
    return false;
  }
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Record(rc, "checkpoint");
    return false;
  }
  return true;
}

StoreFault PrefsDatabase::LastFault() const {
  OpenResult result;
  Describe(result);
  return result.fault;
}

std::string PrefsDatabase::LastCause() const {
  OpenResult result;
  Describe(result);
  return result.cause;
}

void PrefsDatabase::Describe(OpenResult& result) const {
  std::string detail = lastError_;
  if (CarriesErrno(lastCode_) && lastErrno_ != 0) detail += std::string(": ") + std::strerror(lastErrno_);
  if (std::string side = SideFileInTheWay(path_); !side.empty()) {
    result.fault = StoreFault::Unopenable;
    result.cause = "its side file " + side + " is not a regular file (" + detail + ")";
    return;
  }
  result.fault = Classify(lastCode_, lastErrno_);
  if (result.fault == StoreFault::Unopenable && CarriesErrno(lastCode_) &&
      FileSystemIsFull(fs::path(path_).parent_path().string())) {
    result.fault = StoreFault::DiskFull;
    detail = lastError_ + "; no free space or inode is left on its file system";
  }
  result.cause = std::string(PlainWords(result.fault)) + " (" + detail + ")";
}

PrefsDatabase::ReadOutcome PrefsDatabase::ReadOnly(const std::string& path, PrefMap& values,
                                                   std::string& error) {
  values.clear();
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::none) {
    error = "cannot look at " + path + ": " + ec.message();
    return ReadOutcome::Failed;
  }
  if (status.type() == fs::file_type::not_found) return ReadOutcome::Absent;
  if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
    error = notAFile;
    return ReadOutcome::Failed;
  }
  // Without a log to replay, the main file is the whole store and is read as a file that does
  // not change: no lock and no side file. With one, SQLite needs the shared-memory index beside
  // it, which a running game keeps there anyway.
  const std::string wal = path + "-wal";
  const bool logToReplay = fs::is_regular_file(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) > 0;
  const std::string uri = FileUri(path) + (logToReplay ? "?mode=ro" : "?immutable=1");

  PrefsDatabase reader;
  reader.path_ = path;
  int rc = sqlite3_open_v2(uri.c_str(), &reader.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  bool hasTable = false;
  std::string otherTables;
  if (rc != SQLITE_OK) {
    reader.Record(rc, "opening");
  } else {
    sqlite3_extended_result_codes(reader.db_, 1);
    if (reader.CheckAndLoad(values, hasTable, otherTables) == Outcome::Ready) return ReadOutcome::Read;
  }
  values.clear();
  std::string detail = reader.lastError_;
  if (CarriesErrno(reader.lastCode_) && reader.lastErrno_ != 0) {
    detail += std::string(": ") + std::strerror(reader.lastErrno_);
  }
  error = detail;
  return ReadOutcome::Failed;
}

bool PrefsDatabase::SetAside(const std::string& path, const TimeSource& now,
                             const std::string& reason) {
  std::string target = SetAsideName(path, now ? now() : Clock().Now());
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    lastError_ = "it is damaged (" + reason + ") and could not be moved aside (" + ec.message() + ")";
    return false;
  }
  // The log may hold the newest rows of the damaged file: it goes along under the name SQLite
  // looks for beside the copy. The shared-memory index is rebuilt from the log, so it goes.
  if (fs::exists(fs::symlink_status(path + "-wal", ec))) {
    fs::rename(path + "-wal", target + "-wal", ec);
    if (ec) RemoveFileIfPresent(path + "-wal");
  }
  RemoveFileIfPresent(path + "-shm");
  Log::Errorf("Preference store {0} is damaged ({1}); moved it to {2} and started a fresh store",
              path, reason, target);
  return true;
}

std::string PrefsDatabase::SetAsideName(const std::string& path, const DateTime& t) {
  char stamp[48] = {};
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  std::string base = path + ".corrupt-" + stamp;
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)) ||
                  fs::exists(fs::symlink_status(candidate + "-wal", ec));
       ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

bool PrefsDatabase::Exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Record(rc, sql);
    return false;
  }
  return true;
}

bool PrefsDatabase::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) Fail(sqlite3_sql(statement));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

bool PrefsDatabase::Fail(const std::string& what) {
  lastCode_ = sqlite3_extended_errcode(db_);
  lastErrno_ = sqlite3_system_errno(db_);
  lastError_ = what + ": " + sqlite3_errmsg(db_);
  return false;
}

void PrefsDatabase::Record(int rc, const std::string& what) {
  if (db_ != nullptr) {
    Fail(what);
    // A call that failed before any statement ran may leave the handle's code at OK.
    if (lastCode_ == SQLITE_OK) lastCode_ = rc;
    return;
  }
  lastCode_ = rc;
  lastErrno_ = 0;
  lastError_ = what + ": " + sqlite3_errstr(rc);
}

}  // namespace engine
