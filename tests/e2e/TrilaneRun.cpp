/*
 * Starts the built program as a child process, waits for it to end, and turns what it leaves
 * behind into values that tests can compare. Exit status and both output streams come back from
 * one blocking call. The stored keys are read by running the program a second time in its dump
 * mode, while the analytics log is read straight from the data folder. The readers answer with
 * empty results instead of failing, so a test has to check for presence itself.
 */
#include "tests/e2e/TrilaneRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

extern char** environ;

namespace trilane::e2e {

namespace fs = std::filesystem;

std::string TrilanePath() { return std::string(TRILANE_BUILD_DIR) + "/trilane"; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::map<std::string, std::string> ResultLine(const std::string& out, size_t from) {
  std::map<std::string, std::string> fields;
  size_t at = out.find("RESULT ", from);
  if (at == std::string::npos) return fields;
  // The 7 skips "RESULT " itself. With no newline after it, the length stays huge and substr stops
  // at the end of the text.
  std::istringstream line(out.substr(at + 7, out.find('\n', at) - at - 7));
  std::string pair;
  while (line >> pair) {
    size_t eq = pair.find('=');
    if (eq != std::string::npos) fields[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return fields;
}

std::map<std::string, std::string> DumpPrefs(const std::string& dataDir) {
  RunResult r = RunTrilane({"--dump-prefs", "--data-dir", dataDir});
  std::map<std::string, std::string> keys;
  if (r.exitCode != 0) return keys;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    // Splits key, type and value: "KEY_LOGIN_TIME\tint\t1" stores "1". Without a first tab, t1 + 1
    // wraps to 0, and the check below drops the line.
    size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    keys[line.substr(0, t1)] = line.substr(t2 + 1);
  }
  return keys;
}

void MarkLoginShownOn(const std::string& dataDir, const std::string& day) {
  std::string today = day;
  if (today.empty()) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Month and day carry no leading zeros, so 5 January 2026 gives "2026_1_5".
    today = std::to_string(local.tm_year + 1900) + "_" + std::to_string(local.tm_mon + 1) + "_" +
            std::to_string(local.tm_mday);
  }
  engine::PlayerPrefs prefs(dataDir, {});
  prefs.SetString("AutoLoginUIPanelTimer_", today);
}

std::vector<nlohmann::json> Events(const std::string& dataDir) {
  std::vector<nlohmann::json> events;
  std::istringstream in(ReadFile(dataDir + "/analytics.jsonl"));
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions off, a line that is not valid JSON comes back discarded and is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("kind", "") == "track") events.push_back(j);
  }
  return events;
}

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& all, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const auto& e : all)
    if (e.value("event", "") == name) out.push_back(e);
  return out;
}

RunResult RunTrilane(const std::vector<std::string>& args) {
  RunResult result;
  TempDir io;
  std::string outPath = io.Path() + "/out", errPath = io.Path() + "/err";
  std::vector<std::string> full = {TrilanePath()};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `full`, which must stay unchanged until the spawn.
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Files, unlike pipes, cannot fill up and stall the child while the parent only waits.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // exitCode keeps its initial -1 here.
    result.err = "cannot start " + full[0];
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal maps to 128 plus its number, so signal 9 gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

}  // namespace trilane::e2e
