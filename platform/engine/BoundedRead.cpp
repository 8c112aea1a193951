/*
 * Opens and reads files under the limits of a file kind, reporting failures as a category and a
 * message. The path readers open through OpenFileBounded and then share one read loop with the
 * descriptor readers, for both strings and byte vectors. The kind and size are checked on the open
 * descriptor, not on the path, so the answer concerns the very file that is read. The loop then
 * enforces the limit again on the bytes that really arrive.
 */
#include "platform/engine/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/engine/Format.h"

namespace engine {

namespace {

// First buffer size when no file size is known, and the smallest size the buffer grows to; a
// single read asks for at most 16 of these, 1 MiB.
constexpr std::size_t kChunkBytes = 64 * 1024;

// Returns false in every case, so a caller can fill in the error and leave in one statement.
bool Fail(FileReadError& error, ReadFailure failure, std::string message) {
  error.failure = failure;
  error.message = std::move(message);
  return false;
}

std::string TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Refuses what the kind does not read, before reading: a folder always, anything but a regular
// file for kinds that take only those, and a regular file already over the limit.
bool CheckOpened(int fd, const std::string& name, const FileKind& kind, struct stat& info, FileReadError& error) {
  if (::fstat(fd, &info) != 0)
    return Fail(error, ReadFailure::Failed, Format("Cannot read {0}: {1}", name, std::strerror(errno)));
  const bool regular = S_ISREG(info.st_mode);
  if (S_ISDIR(info.st_mode) || (!regular && kind.source == FileSource::RegularFile)) {
    return Fail(error, ReadFailure::NotAFile,
                Format("Cannot read {0}: it is {1}, and {2} must be a file", name, TypeOf(info.st_mode), kind.name));
  }
  // A file of exactly the limit passes.
  if (regular && static_cast<std::uint64_t>(info.st_size) > kind.maxBytes) {
    return Fail(error, ReadFailure::TooLarge,
                Format("{0} is {1} bytes, over the {2} limit for {3}; it was not read", name,
                       static_cast<std::uint64_t>(info.st_size), ByteCountText(kind.maxBytes), kind.name));
  }
  return true;
}

// On failure `out` is left empty, never holding part of a file.
template <typename Bytes>
bool ReadAll(int fd, const std::string& name, const FileKind& kind, Bytes& out, FileReadError& error) {
  error = {};
  out.clear();
  struct stat info {};
  if (!CheckOpened(fd, name, kind, info, error)) return false;
  // Room for the whole of a regular file and one byte more, so that its end is seen at once.
  const std::uint64_t cap = kind.maxBytes + 1;
  std::uint64_t expected = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) + 1 : kChunkBytes;
  out.resize(static_cast<std::size_t>(std::min(expected, cap)));
  std::uint64_t done = 0;
  // A 10-byte regular file gets an 11-byte buffer: the first read brings 10 bytes, the second has
  // one byte of room and returns 0, which ends the loop without growing.
  for (;;) {
    if (done == out.size()) {
      // Reaching the cap means one byte more than the limit has come, which is enough to refuse
      // the file below without reading on.
      if (done >= cap) break;
      out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap, std::max<std::uint64_t>(done * 2, kChunkBytes))));
    }
    // Never 0 here, because a full buffer has just grown or ended the loop; a zero-byte read would
    // pass for the end of the file.
    std::size_t want = std::min<std::size_t>(out.size() - static_cast<std::size_t>(done), kChunkBytes * 16);
    ssize_t got = ::read(fd, reinterpret_cast<char*>(out.data()) + done, want);
    // A signal interrupted the call before any data came, so the same read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::string why = std::strerror(errno);
      out.clear();
      return Fail(error, ReadFailure::Failed, Format("Cannot read {0}: {1}", name, why));
    }
    if (got == 0) break;
    // A read may bring less than was asked, as pipes often do, so only a result of 0 counts as the
    // end.
    done += static_cast<std::uint64_t>(got);
  }
  if (done > kind.maxBytes) {
    out.clear();
    out.shrink_to_fit();
    return Fail(error, ReadFailure::TooLarge,
                Format("{0} goes on past {1}, the limit for {2}; it was not read", name, ByteCountText(kind.maxBytes),
                       kind.name));
  }
  // Cuts off the part of the buffer that was never filled.
  out.resize(static_cast<std::size_t>(done));
  return true;
}

template <typename Bytes>
bool ReadPath(const std::filesystem::path& path, const FileKind& kind, Bytes& out, FileReadError& error) {
  out.clear();
  int fd = -1;
  // On failure the descriptor is already closed, so there is nothing to release here.
  if (!OpenFileBounded(path, kind, fd, error)) return false;
  bool read = ReadAll(fd, path.string(), kind, out, error);
  ::close(fd);
  return read;
}

}  // namespace

bool OpenFileBounded(const std::filesystem::path& path, const FileKind& kind, int& fd, FileReadError& error) {
  error = {};
  fd = -1;
  const std::string name = path.string();
  // Without O_NONBLOCK, opening a pipe that has no writer waits for one: a kind that reads only
  // regular files must not wait for a pipe it is going to refuse.
  const int flags = O_RDONLY | O_CLOEXEC | (kind.source == FileSource::RegularFile ? O_NONBLOCK : 0);
  int opened = ::open(path.c_str(), flags);
  if (opened < 0) {
    // Saved at once, since building the message could change errno.
    const int why = errno;
    if (why == ENOENT || why == ENOTDIR)
      return Fail(error, ReadFailure::Missing, Format("Cannot read {0}: it does not exist", name));
    return Fail(error, ReadFailure::Failed, Format("Cannot read {0}: {1}", name, std::strerror(why)));
  }
  struct stat info {};
  if (!CheckOpened(opened, name, kind, info, error)) {
    ::close(opened);
    return false;
  }
  // The flag was needed only for the open; readers get a blocking descriptor. If fcntl fails, the
  // open still counts as a success.
  if (flags & O_NONBLOCK) {
    int current = ::fcntl(opened, F_GETFL);
    if (current >= 0) ::fcntl(opened, F_SETFL, current & ~O_NONBLOCK);
  }
  fd = opened;
  return true;
}

// Reading starts at the descriptor's current offset, but the size check takes the whole file, even
// when little of it is left.
bool ReadFdBounded(int fd, const std::string& name, const FileKind& kind, std::string& out, FileReadError& error) {
  return ReadAll(fd, name, kind, out, error);
}

bool ReadFdBounded(int fd, const std::string& name, const FileKind& kind, std::vector<std::uint8_t>& out,
                   FileReadError& error) {
  return ReadAll(fd, name, kind, out, error);
}

bool ReadFileBounded(const std::filesystem::path& path, const FileKind& kind, std::string& out, FileReadError& error) {
  return ReadPath(path, kind, out, error);
}

bool ReadFileBounded(const std::filesystem::path& path, const FileKind& kind, std::vector<std::uint8_t>& out,
                     FileReadError& error) {
  return ReadPath(path, kind, out, error);
}

// Uses a unit only for exact multiples, so the text never rounds: 1536 gives "1536 bytes", and 0
// gives "0 bytes".
std::string ByteCountText(std::uint64_t bytes) {
  if (bytes >= FileLimits::kMiB && bytes % FileLimits::kMiB == 0) return Format("{0} MiB", bytes / FileLimits::kMiB);
  if (bytes >= FileLimits::kKiB && bytes % FileLimits::kKiB == 0) return Format("{0} KiB", bytes / FileLimits::kKiB);
  return Format("{0} bytes", bytes);
}

}  // namespace engine
