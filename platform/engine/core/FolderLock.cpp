#include "platform/engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

FolderLock::Result FolderLock::Acquire(const std::string& folder, const std::string& fileName) {
  Release();
  holderPid_ = 0;
  error_.clear();
  const std::string path = (std::filesystem::path(folder) / fileName).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock needs no write access: a file that may only be read still carries one.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error_ = path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int lockError = errno;
    if (lockError == EWOULDBLOCK) {
      char text[32] = {};
      ssize_t n = pread(fd, text, sizeof text - 1, 0);
      if (n > 0) holderPid_ = std::strtol(text, nullptr, 10);
      close(fd);
      return Result::HeldByAnother;
    }
    close(fd);
    error_ = path + ": " + std::strerror(lockError);
    return Result::Unavailable;
  }
  fd_ = fd;
  const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
  // Best effort: the pid only names the holder in a refusal; the lock works without it.
  if (ftruncate(fd_, 0) == 0) {
    ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
    (void)written;
  }
  return Result::Held;
}

}  // namespace engine
