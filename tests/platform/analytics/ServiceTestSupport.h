#pragma once
// What the tests of the SDK stand-ins and their game facades share: a fresh data folder, the log
// lines written while a test runs, the records of analytics.jsonl, and a running engine with a
// loaded boot scene.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace services_test {

// A new empty folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trilane-services-XXXXXX").string();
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
    engine::Log::SetEcho(false);
    id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      lines_.push_back({level, line});
    });
  }
  ~LogCapture() {
    engine::Log::RemoveListener(id_);
    engine::Log::SetEcho(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  // Lines of this level that contain `piece`.
  int Count(engine::LogLevel level, const std::string& piece) const {
    int n = 0;
    for (const Line& line : lines_)
      if (line.level == level && line.text.find(piece) != std::string::npos) ++n;
    return n;
  }
  bool Has(const std::string& piece) const {
    for (const Line& line : lines_)
      if (line.text.find(piece) != std::string::npos) return true;
    return false;
  }
  void Clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<Line> lines_;
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every line of a JSON-lines file; a line that does not parse is a discarded value (and fails
// `AllParse`).
inline std::vector<nlohmann::json> ReadRecords(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

// The records of one kind (and, when given, one event name).
inline std::vector<nlohmann::json> RecordsOf(const std::vector<nlohmann::json>& records, const std::string& kind,
                                             const std::string& event) {
  std::vector<nlohmann::json> out;
  for (const auto& r : records) {
    if (r.is_discarded() || r.value("kind", "") != kind) continue;
    if (!event.empty() && r.value("event", "") != event) continue;
    out.push_back(r);
  }
  return out;
}

// An engine at 2026-12-22 10:00 with the boot scene (build index 0) loaded.
inline std::unique_ptr<engine::Engine> MakeEngine(const engine::DateTime& now) {
  auto e = std::make_unique<engine::Engine>(engine::EngineConfig{540, 960, 1, now});
  e->scenes().Register("Boot", 0, nullptr);
  e->scenes().LoadScene("Boot");
  return e;
}
inline engine::DateTime DefaultNow() { return engine::DateTime{2026, 12, 22, 10, 0, 0, 0}; }

}  // namespace services_test
