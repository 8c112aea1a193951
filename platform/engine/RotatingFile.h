#pragma once
// A file of whole text lines kept within a size bound: the rule the game's logs share
// (trilane.log, analytics.jsonl). Every line is one write() to a file opened for appending, so a
// process killed between lines leaves whole lines. When a line would take the file past maxBytes,
// the file is renamed to "<path>.1" (replacing the older one) and a fresh file is started: the two
// together stay below about twice maxBytes, and the newest lines are always in "<path>".
//
// Not thread-safe: its owner serialises calls. It logs nothing itself (the engine's log is built on
// it); problems that do not stop a line, such as a rotation that failed, go to the reporter.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
 public:
  using Reporter = std::function<void(const std::string& problem)>;

  // maxBytes 0 counts as 1: every line then starts a fresh file.
  RotatingFile(std::string path, std::uint64_t maxBytes, Reporter reporter);
  ~RotatingFile();
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  // Opens the file for appending, creating it. False with error set when it cannot be opened.
  bool Open(std::string& error);
  void Close();
  // Appends line, which should end in '\n', in one write; rotates first when the file holds
  // something and the line would take it past maxBytes. A write cut short is taken back, so no
  // part line is left to run into the next one. False with error set when the line is not written.
  bool Append(std::string_view line, std::string& error);
  // Pushes what was written to the disk itself (fdatasync).
  bool Sync();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  std::string RotatedPath() const { return path_ + ".1"; }
  std::uint64_t SizeBytes() const { return size_; }

 private:
  bool Rotate(std::string& error);

  std::string path_;
  std::uint64_t maxBytes_ = 1;
  Reporter reporter_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace engine
