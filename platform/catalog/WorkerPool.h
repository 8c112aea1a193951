#pragma once
// The catalogue's worker threads (1 to 4). Jobs are identified by the id of the operation they
// serve, run in the order submitted, and leave their output for the main thread to take.
//
// Submit, Cancel, Wait and the destructor are for the owning (main) thread; the jobs run on the
// workers and must not call back into the pool. A job that throws fails with DecodeFailed and the
// exception's text. The destructor drops jobs not yet started, lets running ones finish (a file
// read or a decode cannot be cut short) and joins every worker; outputs left are discarded.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/catalog/LoadError.h"

namespace catalog {

struct JobOutput {
  LoadError error;              // code None on success
  std::shared_ptr<void> value;  // what the job made; its type is known to whoever submitted it
};

class WorkerPool {
 public:
  static constexpr int kMinThreads = 1;
  static constexpr int kMaxThreads = 4;

  // threads is clamped to 1..4.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int ThreadCount() const { return static_cast<int>(threads_.size()); }

  void Submit(std::uint64_t id, std::function<JobOutput()> job);

  // Forgets the job: removed if not started, its output thrown away if running or done.
  void Cancel(std::uint64_t id);

  // Blocks until the job has run and hands over its output. A job that was never submitted, or
  // was cancelled, fails at once instead of blocking.
  JobOutput Wait(std::uint64_t id);

 private:
  struct Job {
    std::uint64_t id = 0;
    std::function<JobOutput()> run;
  };

  void Work();

  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::condition_variable jobDone_;
  std::deque<Job> queue_;
  std::unordered_set<std::uint64_t> unfinished_;  // queued or running
  std::unordered_set<std::uint64_t> abandoned_;   // running, output to be dropped
  std::unordered_map<std::uint64_t, JobOutput> finished_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace catalog
