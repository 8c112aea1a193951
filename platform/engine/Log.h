#pragma once
// The engine's log: every line goes to stderr and, once a data folder is known, to trilane.log in
// it. Callable from any thread (catalogue and decoder workers log too); each line is written
// whole. Lines are plain text, one event per line; the texts the game logs are part of its
// behaviour, so callers pass them exactly.
//
// The log cannot be made to lie or flood:
// - Control characters are escaped in every line ("\n" as \n, "\r" as \r, tab as \t, NUL as \0,
//   C1 controls as \u0085, other control bytes and bytes that are not UTF-8 as \x1b), so text read
//   from files (pack and catalog names, manifest fields) cannot start a line of its own or drive
//   the terminal. The game logs no message that is meant to span lines.
// - Warnings and errors of one kind are cut to a few lines and a count (LogRepeats). The kind of a
//   formatted message (Warningf, Errorf) is its pattern; of any other message, the message with
//   its digits replaced. Info lines, the game's own texts, are never held back.
// - The file is kept within a size bound, rotated to "trilane.log.1" by the rule the analytics log
//   uses (RotatingFile).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static constexpr std::uint64_t kDefaultMaxFileBytes = 4u * 1024u * 1024u;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);
  // As Write, with the kind that repeats are counted by given (see above).
  static void Write(LogLevel level, std::string_view line, std::string_view kind);

  template <typename... Args>
  static void Infof(std::string_view pattern, const Args&... args) {
    Info(Format(pattern, args...));
  }
  template <typename... Args>
  static void Warningf(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Warning, Format(pattern, args...), pattern);
  }
  template <typename... Args>
  static void Errorf(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Error, Format(pattern, args...), pattern);
  }

  // Appends to this file from now on (creating it), rotating it past maxBytes; false if it cannot
  // be opened, in which case logging goes on to stderr alone. Closes any file opened before.
  static bool OpenFile(const std::string& path, std::uint64_t maxBytes);
  // Writes the counts of lines held back, then closes the file.
  static void CloseFile();
  // stderr output on or off (tests that expect errors keep their output quiet). On by default.
  static void SetEcho(bool on);

  // A listener sees every line logged, escaped, on the thread that logged it, including the
  // repeats that the file and stderr only count. Tests use this to assert on log lines. Returns an
  // id for RemoveListener.
  using Listener = std::function<void(LogLevel, const std::string&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
