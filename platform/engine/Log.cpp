/*
 * Turns each message into one escaped line and sends it to stderr, the log file and the listeners.
 * The Log methods that write all end in Emit, which adds the level's prefix, escapes the text,
 * asks LogRepeats whether a warning or error may be written, and writes it under the lock.
 * Listeners are called after the lock is released. One shared state holds the file, the counts and
 * the listeners, and its mutex is not recursive, so code that runs under it reports problems
 * straight to stderr.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/LogRepeats.h"
#include "platform/engine/RotatingFile.h"

namespace engine {
namespace {

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "Warning: ";
    case LogLevel::Error: return "Error: ";
  }
  return "";
}

void AppendHex(std::string& out, const char* lead, unsigned value) {
  const char* hex = "0123456789abcdef";
  out += lead;
  out += hex[(value >> 4) & 0xf];
  out += hex[value & 0xf];
}

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = at(i);
  // C0, C1 and bytes above F4 can never start a valid sequence, and a lone continuation byte is no
  // lead either, so they give 0, as does a sequence cut off by the end of the text.
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  unsigned char second = at(i + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F)) {
    return 0;  // overlong, a surrogate, or past U+10FFFF
  }
  return length;
}

// One line as it may be written: control characters and bytes that are not UTF-8 spelled out.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
          if (byte < 0x20 || byte == 0x7f) {
            AppendHex(out, "\\x", byte);
          } else {
            out += text[i];
          }
      }
      ++i;
      continue;
    }
    // A bad byte is spelled out alone and the scan moves on by one, so in the bytes E2 41 the E2
    // becomes \xe2 and the A after it survives.
    size_t length = Utf8Length(text, i);
    if (length == 0) {
      AppendHex(out, "\\x", byte);
      ++i;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      AppendHex(out, "\\u00", static_cast<unsigned char>(text[i + 1]));  // a C1 control, U+0080..U+009F
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct LogState {
  std::mutex mutex;
  std::unique_ptr<RotatingFile> file;
  // Keeps a file that fails on every line to one warning; OpenFile clears it for the next file.
  bool fileFailureReported = false;
  bool echo = true;
  int nextId = 1;
  std::map<int, Log::Listener> listeners;
  LogRepeats repeats{LogRepeats::Limits{}};

  // At exit the counts still held back are written, as CloseFile would.
  ~LogState() {
    // The members outlive this body, so the file is still open for the last counts.
    std::lock_guard lock(mutex);
    FlushRepeats();
  }

  // The sinks, under the lock; text is escaped already.
  void WriteOut(const std::string& text) {
    if (echo) std::fprintf(stderr, "%s\n", text.c_str());
    if (!file) return;
    std::string error;
    if (!file->Append(text + "\n", error) && !fileFailureReported) {
      fileFailureReported = true;
      std::fprintf(stderr, "Warning: %s cannot be written (%s); logging to stderr only\n",
                   Escaped(file->Path()).c_str(), Escaped(error).c_str());
    }
  }

  void FlushRepeats() {
    std::vector<std::string> due;
    repeats.Flush(due);
    for (const std::string& line : due) WriteOut(line);
  }
};

// A pattern as its count line shows it: each "{N}" a value went into is "…".
std::string Unfilled(const std::string& pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // "Loaded {0} of {1}" is shown as "Loaded … of …", while "{}" and "{name}" hold no number and
    // stay as they are.
    size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
    bool slot = close != std::string::npos && close > i + 1 &&
                std::all_of(pattern.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            pattern.begin() + static_cast<std::ptrdiff_t>(close),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (slot) {
      out += "\xE2\x80\xA6";
      i = close;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The one process-wide log, like stderr itself. Nothing logs during static initialisation, so a
// namespace-scope object is safe here.
LogState gLog;

LogState& State() { return gLog; }

void Emit(LogLevel level, std::string_view line, const std::string* kind) {
  LogState& s = State();
  std::string text = Escaped(std::string(Prefix(level)) + std::string(line));
  std::map<int, Log::Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    bool write = true;
    if (level != LogLevel::Info) {
      // The prefix is part of the key, so a warning and an error with the same words are counted
      // apart. A given pattern groups its messages whatever values went in; otherwise only the
      // digits are evened out.
      std::string key = kind ? Escaped(std::string(Prefix(level)) + *kind) : LogRepeats::KindOf(text);
      std::vector<std::string> due;
      const std::string shown = kind ? Escaped(std::string(Prefix(level)) + Unfilled(*kind)) : key;
      write = s.repeats.Admit(key, shown, MonotonicSeconds(), due);
      // Counts can come due for other kinds as well, so they are written even when this line is
      // held back.
      for (const std::string& count : due) s.WriteOut(count);
    }
    if (write) s.WriteOut(text);
    // Copied so that listeners run without the lock and may log, add or remove listeners
    // themselves; one removed meanwhile can still receive this line.
    listeners = s.listeners;
  }
  for (auto& [id, listener] : listeners) listener(level, text);
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) { Emit(level, line, nullptr); }

void Log::Write(LogLevel level, std::string_view line, std::string_view kind) {
  const std::string key(kind);
  Emit(level, line, &key);
}

bool Log::OpenFile(const std::string& path, std::uint64_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Held counts go to the old file before it closes. Flushing also forgets the kinds, so each
  // starts again with a full burst.
  s.FlushRepeats();
  s.file.reset();
  s.fileFailureReported = false;
  auto file = std::make_unique<RotatingFile>(path, maxBytes, [](const std::string& problem) {
    std::fprintf(stderr, "Warning: %s\n", Escaped(problem).c_str());  // under the log's lock: not through it
  });
  std::string error;
  // The new file is installed only once it is open; until then a null file means stderr alone.
  if (!file->Open(error)) return false;
  s.file = std::move(file);
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.FlushRepeats();
  s.file.reset();
}

void Log::SetEcho(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

}  // namespace engine
