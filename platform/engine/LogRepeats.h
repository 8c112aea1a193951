#pragma once
// Keeps a flood of one kind of log line down to a few lines and a count. The first `burst` lines
// of a kind are written; later ones are only counted, and their count is written as one line,
// "<kind> … repeated N more times", when the kind has been quiet for quietSeconds (it then starts
// afresh with a new burst), every periodSeconds while it keeps coming, and at Flush (the log
// closing). A kind is a key the caller chooses: the log uses the pattern of a formatted message,
// or the message with its digits replaced by '#', with the level in front.
//
// Time is whatever monotonic seconds the caller passes; due counts are found when a line comes or
// at Flush, not by a timer. Not thread-safe: the log calls it under its lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class LogRepeats {
 public:
  struct Limits {
    int burst = 5;
    double quietSeconds = 10;
    double periodSeconds = 60;
    // Kinds followed at once; a line of a further kind is written as it comes.
    std::size_t maxKinds = 4096;
  };

  explicit LogRepeats(Limits limits);

  // Whether a line of kind, logged at now, is to be written. The count lines that are due by now
  // (of any kind) are appended to due first; the caller writes them before the line.
  bool Admit(const std::string& kind, double now, std::vector<std::string>& due);
  // The same, where the count line names the kind by `shown`, the first line of it as written
  // (a kind keyed by its pattern would otherwise be counted under "{0} failed").
  bool Admit(const std::string& kind, const std::string& shown, double now, std::vector<std::string>& due);
  // The count lines of every kind with lines held back, in the order the kinds first came; every
  // kind is forgotten.
  void Flush(std::vector<std::string>& due);

  // The kind of a message that has no pattern: its digits replaced by '#' ("has no point for : #").
  static std::string KindOf(std::string_view line);

 private:
  struct Kind {
    std::uint64_t order = 0;   // when the kind first came, for the order of Flush
    int written = 0;           // lines written in the current burst
    std::uint64_t held = 0;    // lines counted since the last count line
    double last = 0;           // when its last line came
    double heldSince = 0;      // when the first line of `held` came
    std::string shown;         // what the count line calls the kind
  };

  static std::string CountLine(const std::string& kind, std::uint64_t held);
  void Sweep(double now, std::vector<std::string>& due);

  Limits limits_;
  std::unordered_map<std::string, Kind> kinds_;
  std::uint64_t nextOrder_ = 0;
  double lastSweep_ = 0;
};

}  // namespace engine
