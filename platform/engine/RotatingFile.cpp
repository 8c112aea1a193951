/*
 * Writes lines through a raw descriptor and keeps a running byte count, so the size check needs no
 * system call. Open seeds the count from the existing file, Append advances it and Close clears
 * it. Rotation happens inside Append, before the line is written.
 */
#include "platform/engine/RotatingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

RotatingFile::RotatingFile(std::string path, std::uint64_t maxBytes, Reporter reporter)
    : path_(std::move(path)), maxBytes_(std::max<std::uint64_t>(maxBytes, 1)), reporter_(std::move(reporter)) {}

RotatingFile::~RotatingFile() { Close(); }

bool RotatingFile::Open(std::string& error) {
  Close();
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

void RotatingFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool RotatingFile::Rotate(std::string& error) {
  Close();
  // A failed rename is only reported: Open then carries on with the same file, and the next line
  // that does not fit tries again.
  if (std::rename(path_.c_str(), RotatedPath().c_str()) != 0 && reporter_) {
    reporter_("Cannot rotate " + path_ + ": " + std::strerror(errno));
  }
  return Open(error);
}

bool RotatingFile::Append(std::string_view line, std::string& error) {
  if (fd_ < 0) {
    error = "the file is not open";
    return false;
  }
  // With maxBytes 100 and 90 bytes held, a line of 10 fits and one of 11 rotates; an empty file
  // takes any length.
  if (size_ > 0 && size_ + line.size() > maxBytes_ && !Rotate(error)) return false;
  const std::uint64_t start = size_;
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing written";
      // If the truncation fails, size_ goes on counting the partial bytes left in the file.
      if (size_ != start && ::ftruncate(fd_, static_cast<off_t>(start)) == 0) size_ = start;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool RotatingFile::Sync() { return fd_ >= 0 && ::fdatasync(fd_) == 0; }

}  // namespace engine
