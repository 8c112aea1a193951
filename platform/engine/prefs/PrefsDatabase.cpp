#include "platform/engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/core/Clock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How long a commit waits for a lock held by another connection before it counts as failed. A
// frame that wrote something stalls at most this long; the values stay queued for the next try.
constexpr int kBusyTimeoutMs = 250;

bool IsBusy(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  if (data == nullptr || size <= 0) return {};
  return std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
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

void RemoveIfPresent(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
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

bool PrefsDatabase::Open(const std::string& path, const TimeSource& now, PrefMap& values) {
  Close();
  values.clear();
  path_ = path;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    std::string reason;
    switch (OpenExisting(path, values, reason)) {
      case OpenOutcome::Ready:
        return true;
      case OpenOutcome::Unavailable:
        Log::Errorf("Preference store {0} is locked by another process ({1}); this session's "
                    "preferences will not be saved",
                    path, reason);
        return false;
      case OpenOutcome::Damaged:
        values.clear();
        if (!SetAside(path, now, reason)) return false;
        break;
    }
  } else {
    // Side files without their database belong to no store; left in place, SQLite would try to
    // replay an old log into the new file.
    RemoveIfPresent(path + "-wal");
    RemoveIfPresent(path + "-shm");
  }
  if (!CreateFresh(path)) {
    Log::Errorf("Could not create the preference store {0} ({1}); this session's preferences "
                "will not be saved",
                path, lastError_);
    Close();
    return false;
  }
  return true;
}

PrefsDatabase::OpenOutcome PrefsDatabase::OpenExisting(const std::string& path, PrefMap& values,
                                                       std::string& reason) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    reason = std::string("cannot be opened: ") +
             (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    Close();
    return OpenOutcome::Damaged;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
  }
  std::string checkError = sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) {
    reason = checkError;
    OpenOutcome outcome = IsBusy(rc) ? OpenOutcome::Unavailable : OpenOutcome::Damaged;
    Close();
    return outcome;
  }
  if (verdict != "ok") {
    reason = "quick_check: " + verdict;
    Close();
    return OpenOutcome::Damaged;
  }
  // A file the process may not write is still read, not set aside: its values are sound, and
  // Configure would fail only for want of writing.
  bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (!(readOnly || Configure()) || !Load(values) || !Prepare()) {
    reason = lastError_;
    OpenOutcome outcome = IsBusy(lastCode_) ? OpenOutcome::Unavailable : OpenOutcome::Damaged;
    Close();
    return outcome;
  }
  if (readOnly) {
    Log::Errorf("Preference store {0} is read-only; changes will not be saved", path);
  }
  return OpenOutcome::Ready;
}

bool PrefsDatabase::CreateFresh(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return Configure() && Prepare();
}

bool PrefsDatabase::Configure() {
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) {
    return Fail("journal_mode");
  }
  int rc = sqlite3_step(mode);
  std::string got = rc == SQLITE_ROW && sqlite3_column_text(mode, 0) != nullptr
                        ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))
                        : "";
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

bool PrefsDatabase::Write(const PrefBatch& batch) {
  if (db_ == nullptr) {
    lastError_ = "no store is open";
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
    Step(rollback_);
    lastError_ = error;
  }
  return ok;
}

bool PrefsDatabase::Checkpoint() {
  if (db_ == nullptr) {
    lastError_ = "no store is open";
    return false;
  }
  if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
      SQLITE_OK) {
    return Fail("checkpoint");
  }
  return true;
}

bool PrefsDatabase::SetAside(const std::string& path, const TimeSource& now,
                             const std::string& reason) {
  std::string target = SetAsideName(path, now ? now() : Clock().Now());
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Errorf("Preference store {0} is damaged ({1}) and could not be moved aside ({2}); this "
                "session's preferences will not be saved",
                path, reason, ec.message());
    return false;
  }
  // The log may hold the newest rows of the damaged file: it goes along under the name SQLite
  // looks for beside the copy. The shared-memory index is rebuilt from the log, so it goes.
  if (fs::exists(fs::symlink_status(path + "-wal", ec))) {
    fs::rename(path + "-wal", target + "-wal", ec);
    if (ec) RemoveIfPresent(path + "-wal");
  }
  RemoveIfPresent(path + "-shm");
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
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(sql);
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
  lastError_ = what + ": " + sqlite3_errmsg(db_);
  return false;
}

}  // namespace engine
