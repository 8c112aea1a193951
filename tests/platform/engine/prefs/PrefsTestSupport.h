#pragma once
// What the preference store tests share: a fresh folder per test, the fixed time a damaged store
// is set aside at, and the log lines written while a test runs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/core/DateTime.h"

namespace engine::prefs_test {

// 2026-12-22 10:15:00.250; a damaged store is moved to "prefs.db.corrupt-20261222T101500".
inline DateTime FixedTime() { return DateTime{2026, 12, 22, 10, 15, 0, 250}; }

// A new empty folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trilane-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects every log line while it lives and keeps stderr quiet.
class LogCapture {
 public:
  LogCapture() {
    Log::SetEcho(false);
    id_ = Log::AddListener([this](LogLevel level, const std::string& line) {
      lines_.push_back({level, line});
    });
  }
  ~LogCapture() {
    Log::RemoveListener(id_);
    Log::SetEcho(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }

  // Lines of this level that contain every one of the given pieces.
  int Count(LogLevel level, const std::vector<std::string>& pieces) const {
    int n = 0;
    for (const Line& line : lines_) {
      if (line.level != level) continue;
      bool all = true;
      for (const std::string& piece : pieces) {
        all = all && line.text.find(piece) != std::string::npos;
      }
      if (all) ++n;
    }
    return n;
  }
  void Clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<Line> lines_;
};

}  // namespace engine::prefs_test
