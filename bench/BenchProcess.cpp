/*
 * Starts a child program, waits for it to end and collects its exit code and memory use from
 * wait4.
 */
#include "bench/BenchProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace bench {

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProcessRun RunProcess(std::vector<std::string> argv) {
  ProcessRun run;
  if (argv.empty()) return run;
  std::vector<char*> args;
  // These pointers reach into argv's own strings, which must stay unchanged until the spawn.
  for (std::string& a : argv) args.push_back(a.data());
  // The spawn call finds the end of the arguments by this null.
  args.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  run.startedAt = SteadyNow();
  if (posix_spawn(&pid, args[0], &io, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      // A child ended by a signal has no exit code and reports -1, like one that never started.
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakKiB = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&io);
  return run;
}

}  // namespace bench
