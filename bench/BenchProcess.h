#pragma once
// Runs a whole program for a benchmark: its output thrown away, its exit code, its peak resident
// memory, and the steady-clock moment just before it was started.
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  int exitCode = -1;
  long peakKiB = 0;
  double startedAt = 0;  // steady clock seconds
};

// `argv` starts with the program's path. A program that cannot be started gives exitCode -1.
ProcessRun RunProcess(std::vector<std::string> argv);

// The steady clock now, in seconds (what ProcessRun::startedAt is measured on).
double SteadyNow();

}  // namespace bench
