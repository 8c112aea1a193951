#pragma once
// An exclusive claim on a folder for as long as the object holds it: an flock on one file in the
// folder, which the operating system drops when the process ends, however it ends (a killed
// process leaves no stale claim). A second claim on the same folder, from this process or any
// other, is refused and names the holder's process id, which the holder writes into the file.
// The file itself stays in the folder; only the lock on it matters.
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Result {
    Held,           // this object holds the folder
    HeldByAnother,  // another holder has it; holderPid() names it when known
    Unavailable,    // the lock file could not be opened or locked; error() says why
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Claims folder through the file fileName in it (created when missing). Never waits.
  Result Acquire(const std::string& folder, const std::string& fileName);
  void Release();

  bool held() const { return fd_ >= 0; }
  // The process id the holder wrote, or 0 when it cannot be read.
  long holderPid() const { return holderPid_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
  std::string error_;
};

}  // namespace engine
