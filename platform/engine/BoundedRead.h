#pragma once
// Reads a whole file, but never more than the limit of its kind (FileLimits.h). Every file the
// game reads goes through here, so that no file can make it allocate without end or read forever.
//
// The read is a loop of read() calls that stops once limit + 1 bytes have come: a pipe, a device
// such as /dev/zero, or a file that grows while it is read is cut off there and refused, which a
// check of the size alone could not do (they report a size of 0). A regular file whose size is
// already over the limit is refused before a byte is read. A kind that takes only regular files
// refuses folders, pipes, devices and sockets before reading, and opens without blocking, so a
// pipe put in a file's place cannot stall the caller either.
//
// Every message names the file; one about the size names the limit and the kind too. Thread-safe;
// nothing is kept between calls.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/FileLimits.h"

namespace engine {

enum class ReadFailure {
  None,
  Missing,   // no such file (or a folder on its path is missing)
  NotAFile,  // a folder, or a pipe, device or socket where a regular file is needed
  TooLarge,  // over the kind's limit
  Failed,    // the system refused (permissions, I/O error)
};

struct FileReadError {
  ReadFailure failure = ReadFailure::None;
  std::string message;
};

// Opens path for reading under kind's rules; on success fd is open (the caller closes it) and,
// for a regular file, its size is within the limit. For readers that stream from the descriptor
// themselves (an audio decoder) and bound what they decode.
bool OpenFileBounded(const std::filesystem::path& path, const FileKind& kind, int& fd, FileReadError& error);

// Reads what is left of an open descriptor into out (replacing it). `name` stands for the file in
// messages. The descriptor stays open and is the caller's to close.
bool ReadFdBounded(int fd, const std::string& name, const FileKind& kind, std::string& out, FileReadError& error);
bool ReadFdBounded(int fd, const std::string& name, const FileKind& kind, std::vector<std::uint8_t>& out,
                   FileReadError& error);

// Opens, reads and closes path.
bool ReadFileBounded(const std::filesystem::path& path, const FileKind& kind, std::string& out, FileReadError& error);
bool ReadFileBounded(const std::filesystem::path& path, const FileKind& kind, std::vector<std::uint8_t>& out,
                     FileReadError& error);

// "32 MiB", "4 KiB", "1000 bytes": a limit as messages and documents write it.
std::string ByteCountText(std::uint64_t bytes);

}  // namespace engine
