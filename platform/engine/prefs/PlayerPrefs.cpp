#include "platform/engine/prefs/PlayerPrefs.h"

#include <bit>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "platform/engine/Log.h"

namespace engine {
namespace {

const char* TypeName(size_t index) {
  switch (static_cast<PrefType>(index)) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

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
    : path_((std::filesystem::path(folder) / "prefs.db").string()) {
  if (instance_ != nullptr) {
    Log::Errorf("A second preference store was opened at {0} while {1} is open; it replaces the "
                "first as the instance",
                path_, instance_->path_);
  }
  instance_ = this;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Errorf("Could not create the data folder {0} ({1})", folder, ec.message());
  persistent_ = database_.Open(path_, now, values_);
}

PlayerPrefs::~PlayerPrefs() {
  Commit();
  database_.Close();
  if (instance_ == this) instance_ = nullptr;
}

const PrefValue* PlayerPrefs::Find(std::string_view key, PrefType type) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.index() == static_cast<size_t>(type)) return &it->second;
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
  values_.insert_or_assign(std::string(key), value);
  if (persistent_) pending_.writes.insert_or_assign(std::string(key), std::move(value));
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (persistent_) pending_.writes.insert_or_assign(std::string(key), std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  values_.clear();
  if (persistent_) {
    pending_.writes.clear();
    pending_.clearAll = true;
  }
}

bool PlayerPrefs::CommitFrame() { return Flush(false); }

bool PlayerPrefs::Commit() { return Flush(true); }

bool PlayerPrefs::Flush(bool checkpoint) {
  if (!persistent_) return false;
  if (!pending_.Empty()) {
    if (!database_.Write(pending_)) {
      if (!failing_) {
        Log::Errorf("Could not save preferences to {0} ({1}); the values stay in memory and are "
                    "retried at the next commit",
                    path_, database_.LastError());
      }
      failing_ = true;
      return false;
    }
    if (failing_) Log::Infof("Preferences saved to {0} again", path_);
    failing_ = false;
    pending_ = PrefBatch{};
  }
  if (checkpoint && !database_.Checkpoint()) {
    Log::Warningf("Preference store {0} could not be synced ({1}); its values are saved but may "
                  "not survive a power loss",
                  path_, database_.LastError());
  }
  return true;
}

void PlayerPrefs::Dump(std::ostream& out) const {
  for (const auto& [key, value] : values_) {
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
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          const char* hex = "0123456789abcdef";
          out += "\\x";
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
