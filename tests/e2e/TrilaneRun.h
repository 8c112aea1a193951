#pragma once
// Runs the real trilane program, as a player's machine would, in a fresh data folder, and
// collects what it printed. End-to-end tests are built on this.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace trilane::e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout
  std::string err;  // stderr (the log)
};

using TempDir = test_support::TempFolder;

// The trilane executable of this build.
std::string TrilanePath();
RunResult RunTrilane(const std::vector<std::string>& args);
std::string ReadFile(const std::string& path);

// The fields of the first RESULT line ("RESULT song=... score=...") at or after `from`; empty when
// there is none.
std::map<std::string, std::string> ResultLine(const std::string& out, size_t from = 0);
// Every stored key of a data folder and its value as text (the program's --dump-prefs); empty
// when the dump fails.
std::map<std::string, std::string> DumpPrefs(const std::string& dataDir);
// Marks the login reward as already opened by itself on `day` ("2026_12_22"; empty: the local
// today), so that a test about another screen meets no pop-up over it.
void MarkLoginShownOn(const std::string& dataDir, const std::string& day);
// The "track" records of a data folder's analytics log, in order, and those of one event.
std::vector<nlohmann::json> Events(const std::string& dataDir);
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& all, const std::string& name);

}  // namespace trilane::e2e
