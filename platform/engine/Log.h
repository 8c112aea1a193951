#pragma once
// The engine's log: every line goes to stderr and, once a data folder is known, to trilane.log in
// it. Callable from any thread (catalogue and decoder workers log too); each line is written
// whole. Lines are plain text, one event per line; the texts the game logs are part of its
// behaviour, so callers pass them exactly.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  template <typename... Args>
  static void Infof(std::string_view pattern, const Args&... args) {
    Info(Format(pattern, args...));
  }
  template <typename... Args>
  static void Warningf(std::string_view pattern, const Args&... args) {
    Warning(Format(pattern, args...));
  }
  template <typename... Args>
  static void Errorf(std::string_view pattern, const Args&... args) {
    Error(Format(pattern, args...));
  }

  // Appends to this file from now on (creating it); false if it cannot be opened, in which case
  // logging goes on to stderr alone. Closes any file opened before.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // stderr output on or off (tests that expect errors keep their output quiet). On by default.
  static void SetEcho(bool on);

  // A listener sees every line after it is written, on the thread that logged it. Tests use this
  // to assert on log lines. Returns an id for RemoveListener.
  using Listener = std::function<void(LogLevel, const std::string&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
