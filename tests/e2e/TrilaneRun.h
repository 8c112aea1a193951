#pragma once
// Runs the real trilane program, as a player's machine would, in a fresh data folder, and
// collects what it printed. End-to-end tests are built on this.
#include <string>
#include <vector>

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

}  // namespace trilane::e2e
