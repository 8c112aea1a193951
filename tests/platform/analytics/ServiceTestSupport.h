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
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace services_test {

using test_support::TempFolder;

using test_support::LogCapture;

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
