/*
 * Runs submitted jobs on a fixed set of threads and keeps each output until its owner collects it.
 * An id sits in unfinished_ from Submit until its job ends, and the output then waits in
 * finished_; mutex_ guards this state and the stopping_ flag. Submit wakes a worker through
 * jobReady_, and the end of a job wakes waiters through jobDone_. The job itself runs with the
 * mutex released, so Submit and Cancel need not wait for a long decode.
 */
#include "platform/catalog/WorkerPool.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Format.h"

namespace catalog {

WorkerPool::WorkerPool(int threads) {
  int count = std::clamp(threads, kMinThreads, kMaxThreads);
  threads_.reserve(static_cast<size_t>(count));
  // Workers start before the constructor returns; threads_ is the last member declared, so the
  // mutex, queue and sets they use already exist.
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const Job& job : queue_) unfinished_.erase(job.id);
    queue_.clear();
  }
  jobReady_.notify_all();
  jobDone_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Submit(std::uint64_t id, std::function<JobOutput()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    unfinished_.insert(id);
    queue_.push_back(Job{id, std::move(job)});
  }
  jobReady_.notify_one();
}

void WorkerPool::Cancel(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  finished_.erase(id);
  if (!unfinished_.contains(id)) return;
  auto queued = std::find_if(queue_.begin(), queue_.end(), [id](const Job& job) { return job.id == id; });
  if (queued != queue_.end()) {
    queue_.erase(queued);
    unfinished_.erase(id);
  } else {
    // Unfinished but no longer queued means a worker is running it, so this mark tells Work to
    // drop the output.
    abandoned_.insert(id);
  }
}

JobOutput WorkerPool::Wait(std::uint64_t id) {
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [&] { return finished_.contains(id) || !unfinished_.contains(id) || stopping_; });
  auto it = finished_.find(id);
  if (it == finished_.end()) {
    return JobOutput{LoadError{ErrorCode::ReadFailed, engine::Format("Catalog job {0} is not running", id), ""}, {}};
  }
  JobOutput output = std::move(it->second);
  finished_.erase(it);
  return output;
}

void WorkerPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    JobOutput output;
    try {
      output = job.run();
    } catch (const std::exception& e) {
      output = JobOutput{LoadError{ErrorCode::DecodeFailed, e.what(), ""}, {}};
    } catch (...) {
      output = JobOutput{LoadError{ErrorCode::DecodeFailed, "unknown exception", ""}, {}};
    }
    // The job's captures (decoders, table snapshots) go before the output is published, so that
    // nothing of it is destroyed on a worker after the main thread has moved on.
    job.run = nullptr;
    {
      std::lock_guard lock(mutex_);
      unfinished_.erase(job.id);
      // erase returns 1 for a cancelled job, which both consumes the mark and skips storing the
      // output.
      if (abandoned_.erase(job.id) == 0 && !stopping_) finished_.emplace(job.id, std::move(output));
    }
    jobDone_.notify_all();
  }
}

}  // namespace catalog
