/*
 * Keeps preferences in memory and saves their changes to a database file in batches. Getters read
 * values_, while setters and deletes change values_ at once and queue the same change in pending_.
 * CommitFrame, Commit and CommitOnQuit all go through Flush, which writes the queue and keeps it
 * when the write fails. mode_ decides what Flush may do: Saving writes, Waiting has to reopen the
 * file first, and MemoryOnly refuses.
 */
#include "platform/engine/prefs/PlayerPrefs.h"

#include <bit>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// The index of the value's variant doubles as its PrefType, so the two must keep the same order.
const char* TypeName(size_t index) {
  switch (static_cast<PrefType>(index)) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

// to_chars ignores the locale and gives a float its shortest text that reads back as the same
// value, so dumps are the same on each machine.
template <typename T>
std::string NumberText(T value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

// Exact sameness: floats by their bits, so that -0 replaces 0 and rewriting a NaN queues nothing.
bool Same(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (a.index() != 1) return a == b;
  auto bits = [](const PrefValue& v) { return std::bit_cast<std::uint32_t>(std::get<1>(v)); };
  return bits(a) == bits(b);
}

}  // namespace

PlayerPrefs::PlayerPrefs(const std::string& folder, TimeSource now)
    : path_((std::filesystem::path(folder) / "prefs.db").string()), now_(std::move(now)) {
  if (instance_ != nullptr) {
    Log::Errorf("A second preference store was opened at {0} while {1} is open; it replaces the "
                "first as the instance",
                path_, instance_->path_);
  }
  instance_ = this;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Errorf("Could not create the data folder {0} ({1})", folder, ec.message());
  // Only opening at start may wait for a lock for this long. The wait is set to 0 right after, so
  // that a commit during a frame does not stall the game.
  PrefsDatabase::OpenResult opened = database_.Open(path_, now_, kOpenBusyWaitMs, values_);
  database_.SetBusyWait(0);
  fault_ = opened.fault;
  cause_ = opened.cause;
  if (opened.writable) {
    mode_ = Mode::Saving;
  } else if (opened.valuesRead) {
    mode_ = Mode::Waiting;
    // Counts as a failure already reported: NoteFailure stays quiet, and the first successful
    // Flush logs that saving works again.
    failing_ = true;
    Log::Errorf("Preference store {0} cannot be written: {1}. Playing on with the {2} values read; "
                "changes are kept and saved once it can be written",
                path_, cause_, values_.size());
  } else {
    mode_ = Mode::MemoryOnly;
    // Whatever the open left in the map is dropped, so getters give their defaults and not part of
    // a store.
    values_.clear();
    Log::Errorf("Preference store {0} cannot be read: {1}. It is left as it is, and this "
                "session's preferences will not be saved",
                path_, cause_);
  }
}

PlayerPrefs::~PlayerPrefs() {
  // Saving has to come before Close. It is skipped when CommitOnQuit has already tried and
  // reported the loss.
  if (!quitReported_) CommitOnQuit();
  database_.Close();
  // A store opened later may have taken over as the instance, and that one must stay.
  if (instance_ == this) instance_ = nullptr;
}

// A value of another type counts as missing: nothing is converted, and the stored value is left
// alone.
const PrefValue* PlayerPrefs::Find(std::string_view key, PrefType type) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.index() == static_cast<size_t>(type)) return &it->second;
  // The insert succeeds only the first time, so a key read wrongly on each frame is logged once.
  if (warnedKeys_.insert(std::string(key)).second) {
    Log::Warningf("Preference \"{0}\" holds a {1} and was read as a {2}; using the default",
                  Escape(key), TypeName(it->second.index()), TypeName(static_cast<size_t>(type)));
  }
  return nullptr;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const PrefValue* v = Find(key, PrefType::Int);
  return v != nullptr ? std::get<0>(*v) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const PrefValue* v = Find(key, PrefType::Float);
  return v != nullptr ? std::get<1>(*v) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* v = Find(key, PrefType::String);
  return v != nullptr ? std::get<2>(*v) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  // The alternative is chosen by position, so the stored type follows from the setter and not from
  // a conversion.
  Set(key, PrefValue(std::in_place_index<0>, value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Set(key, PrefValue(std::in_place_index<1>, value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Set(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

void PlayerPrefs::Set(std::string_view key, PrefValue value) {
  if (key.empty()) {
    Log::Warning("A preference with an empty key was not stored");
    return;
  }
  auto it = values_.find(key);
  // Writing what is already there queues nothing, so a frame that rewrites unchanged values
  // costs no transaction.
  if (it != values_.end() && Same(it->second, value)) return;
  // Both maps must change together: values_ answers reads at once, and pending_ is what the next
  // Flush writes. The first line copies the value, so the second may move it.
  values_.insert_or_assign(std::string(key), value);
  pending_.writes.insert_or_assign(std::string(key), std::move(value));
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // An empty optional stands for a deletion. It replaces a write queued earlier for the same key,
  // so a key has at most one queued change.
  pending_.writes.insert_or_assign(std::string(key), std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  values_.clear();
  // Changes queued so far no longer matter once everything is cleared. A value set afterwards is
  // queued again and belongs on top of the clear.
  pending_.writes.clear();
  pending_.clearAll = true;
}

bool PlayerPrefs::CommitFrame() { return Flush(FlushKind::Frame); }

// Unlike CommitFrame, this tries even while frame commits are held back after a failure, and it
// asks for a checkpoint. It does not wait for a lock.
bool PlayerPrefs::Commit() { return Flush(FlushKind::Pause); }

bool PlayerPrefs::CommitOnQuit() {
  if (Flush(FlushKind::Quit)) return true;
  if (!pending_.Empty() && !quitReported_) {
    quitReported_ = true;
    // A clear counts as one change, so three queued writes after DeleteAll are reported as 4.
    size_t changes = pending_.writes.size() + (pending_.clearAll ? 1 : 0);
    Log::Errorf("Quit with {0} preference changes not saved to {1}: {2}", changes, path_,
                mode_ == Mode::MemoryOnly ? "its values could not be read (" + cause_ + ")" : cause_);
  }
  return false;
}

PlayerPrefs::SaveStatus PlayerPrefs::Status() const {
  SaveStatus status;
  status.willSave = mode_ != Mode::MemoryOnly;
  status.fault = fault_;
  // A short lock is hidden from the caller. Busy shows only after kBusyFramesBeforeNotice failed
  // writes in a row, which NoteFailure counts.
  if (fault_ == StoreFault::Busy && busyFrames_ < kBusyFramesBeforeNotice && status.willSave) {
    status.fault = StoreFault::None;
  }
  // The file could not be read, for whatever reason: the player is told so even without a cause.
  if (!status.willSave && status.fault == StoreFault::None) status.fault = StoreFault::Unopenable;
  return status;
}

void PlayerPrefs::NoteFailure(StoreFault fault, const std::string& cause) {
  if (fault == StoreFault::Busy) ++busyFrames_;
  else busyFrames_ = 0;
  fault_ = fault;
  cause_ = cause;
  // Logs only the first failure of a run; a successful Flush clears failing_ and so allows the
  // next message.
  if (!failing_) {
    Log::Errorf("Could not save preferences to {0}: {1}. The values stay in memory and are saved "
                "at a later commit",
                path_, cause_);
  }
  failing_ = true;
}

bool PlayerPrefs::Reopen(int busyWaitMs) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // Open needs a map to fill, but what it reads is not used: memory takes precedence over the
  // file.
  PrefMap onDisk;
  PrefsDatabase::OpenResult opened = database_.Open(path_, now_, busyWaitMs, onDisk);
  database_.SetBusyWait(0);
  if (!opened.writable) {
    fault_ = opened.fault;
    cause_ = opened.cause;
    return false;
  }
  // What memory holds is what the file held at start plus every change since: written whole, it
  // also mends a file that was replaced or set aside in the meantime.
  pending_.clearAll = true;
  // The queued changes can go because values_ already reflects them. A deleted key is absent from
  // values_, so the clear removes it from the file. This only fills the queue; Flush does the
  // writing.
  pending_.writes.clear();
  for (const auto& [key, value] : values_) pending_.writes.emplace(key, value);
  mode_ = Mode::Saving;
  return true;
}

bool PlayerPrefs::Flush(FlushKind kind) {
  if (mode_ == Mode::MemoryOnly) return false;
  const int busyWaitMs = kind == FlushKind::Quit ? kQuitBusyWaitMs : 0;
  // A failure that is not a lock is not tried again every frame: each try costs file calls.
  const bool throttled = kind == FlushKind::Frame && failing_ && fault_ != StoreFault::Busy;
  // The counter goes up before the test: if kRetryFrames were 3, two frame commits would be
  // skipped and the third would try. Busy is left out, so a lock is tried again on each frame, and
  // pause and quit commits are not held back.
  if (throttled && ++framesSinceTry_ < kRetryFrames) return false;
  framesSinceTry_ = 0;
  if (mode_ == Mode::Waiting && !Reopen(busyWaitMs)) return false;
  if (!pending_.Empty()) {
    database_.SetBusyWait(busyWaitMs);
    bool written = database_.Write(pending_);
    database_.SetBusyWait(0);
    if (!written) {
      NoteFailure(database_.LastFault(), database_.LastCause());
      return false;
    }
    // Emptied only after a successful write. Until then new changes merge into the same batch, and
    // the whole of it is tried again.
    pending_ = PrefBatch{};
  }
  if (failing_) Log::Infof("Preferences saved to {0} again", path_);
  failing_ = false;
  fault_ = StoreFault::None;
  cause_.clear();
  busyFrames_ = 0;
  // Frame commits skip the checkpoint to stay cheap. If it fails the result is still true, because
  // the values have been written.
  if (kind != FlushKind::Frame && !database_.Checkpoint()) {
    Log::Warningf("Preference store {0} could not be synced ({1}); its values are saved but may "
                  "not survive a power loss",
                  path_, database_.LastError());
  }
  return true;
}

void PlayerPrefs::Dump(std::ostream& out) const { DumpValues(values_, out); }

// Reads the file without a PlayerPrefs instance. A store that does not exist counts as empty:
// nothing is printed and the result is true.
bool PlayerPrefs::DumpStore(const std::string& folder, std::ostream& out, std::string& error) {
  PrefMap values;
  const std::string path = (std::filesystem::path(folder) / "prefs.db").string();
  switch (PrefsDatabase::ReadOnly(path, values, error)) {
    case PrefsDatabase::ReadOutcome::Absent:
      return true;
    case PrefsDatabase::ReadOutcome::Failed:
      error = "cannot read the preference store " + path + ": " + error;
      return false;
    case PrefsDatabase::ReadOutcome::Read:
      break;
  }
  DumpValues(values, out);
  return true;
}

// Writes one line per preference: key, type and value with tabs between them. Keys and strings are
// escaped, so a tab or line break inside them cannot split a line.
void PlayerPrefs::DumpValues(const PrefMap& values, std::ostream& out) {
  for (const auto& [key, value] : values) {
    out << Escape(key) << '\t' << TypeName(value.index()) << '\t';
    switch (static_cast<PrefType>(value.index())) {
      case PrefType::Int: out << NumberText(std::get<0>(value)); break;
      case PrefType::Float: out << NumberText(std::get<1>(value)); break;
      case PrefType::String: out << Escape(std::get<2>(value)); break;
    }
    out << '\n';
  }
}

std::string PlayerPrefs::Escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // char may be signed, and then bytes from 0x80 up would be negative and pass the test for
    // control characters below. As unsigned they go through unchanged, which keeps UTF-8 text
    // readable.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      // The backslash itself is doubled, so a real backslash followed by n cannot be taken for an
      // escaped line break.
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          const char* hex = "0123456789abcdef";
          out += "\\x";
          // The high half of the byte comes first: 0x1f gives 1 and then f.
          out += hex[byte >> 4];
          out += hex[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace engine
