/*
 * While an instance lives, a listener registered with the engine log appends each line to a
 * vector, and the query methods search that vector by level and substring. The destructor
 * unregisters the listener and turns echo back on.
 */
#pragma once
// Collects every engine log line while it lives, and keeps stderr quiet meanwhile.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace test_support {

class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetEcho(false);
    id_ = engine::Log::AddListener(
        [this](engine::LogLevel level, const std::string& line) { lines_.push_back({level, line}); });
  }
  ~LogCapture() {
    engine::Log::RemoveListener(id_);
    engine::Log::SetEcho(true);
  }
  // The registered lambda holds this object's address, so a copy would receive no lines and would
  // remove the same listener id again.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }

  // Lines of this level that contain every one of the pieces.
  int Count(engine::LogLevel level, std::initializer_list<std::string> pieces) const {
    int n = 0;
    for (const Line& line : lines_) {
      if (line.level != level) continue;
      // Starts true, so an empty list of pieces counts each line of the level.
      bool all = true;
      for (const std::string& piece : pieces) all = all && line.text.find(piece) != std::string::npos;
      if (all) ++n;
    }
    return n;
  }
  int Count(engine::LogLevel level, const std::string& piece) const {
    return Count(level, {piece});
  }
  bool Has(const std::string& piece) const {
    for (const Line& line : lines_)
      if (line.text.find(piece) != std::string::npos) return true;
    return false;
  }
  void Clear() { lines_.clear(); }

 private:
  int id_ = 0;
  std::vector<Line> lines_;
};

}  // namespace test_support
