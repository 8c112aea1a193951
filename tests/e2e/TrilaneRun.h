#pragma once
// Runs the real trilane program, as a player's machine would, in a fresh data folder, and
// collects what it printed. End-to-end tests are built on this.
#include <string>
#include <vector>

namespace trilane::e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout
  std::string err;  // stderr (the log)
};

// A new empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The trilane executable of this build.
std::string TrilanePath();
RunResult RunTrilane(const std::vector<std::string>& args);
std::string ReadFile(const std::string& path);

}  // namespace trilane::e2e
