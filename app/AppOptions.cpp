/*
 * Turns the command line into an AppOptions record and tests the paths it names against the file
 * system. ParseAppOptions walks the words once, handing the compound values of --until and
 * --screenshot to helpers of their own; it touches no file. CheckAppPaths then reads the filled
 * record, so it has to run after a successful parse. Both stop at the first fault and return false
 * with one message in `error`, and a failed parse can leave the record partly filled.
 */
#include "app/AppOptions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace trilane {
namespace {

// Accepts the text only when the number uses all of it: "12x" stops at the x, so p falls short of
// the end. Leading spaces, a plus sign, an empty string and a value too large for T fail as well.
// With trailing text `out` has already been written, so use it only after true.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// --until's value; frames:N is bounded by a day at the run's frame rate.
bool ParseUntil(const std::string& v, int fps, RunLimit& out, std::string& error) {
  // Shorthand for results:1.
  if (v == "result") {
    out = {RunLimit::Kind::Results, 1, 0, {}};
    return true;
  }
  const auto colon = v.find(':');
  const std::string kind = v.substr(0, colon);  // all of it when there is no colon
  // A bare "frames" ends up with an empty argument, which ParseNumber refuses, so it gets the
  // range message below and not the general one.
  const std::string arg = colon == std::string::npos ? std::string() : v.substr(colon + 1);
  if (kind == "results" || kind == "frames") {
    const bool frames = kind == "frames";
    // At 60 fps the bound is 86400 * 60 = 5184000 frames. The 1000 fps ceiling on --fps keeps the
    // product at 86400000 or less, well inside an int.
    const int most = frames ? static_cast<int>(kMaxRunSeconds) * fps : kMaxResults;
    int n = 0;
    if (!ParseNumber(arg, n) || n < 1 || n > most) {
      error = "--until " + kind + ":N wants N from 1 to " + std::to_string(most) +
              (frames ? " (a day at " + std::to_string(fps) + " fps)" : std::string()) + ", not " + v;
      return false;
    }
    out = {frames ? RunLimit::Kind::Frames : RunLimit::Kind::Results, n, 0, {}};
    return true;
  }
  if (kind == "visible") {
    if (arg.empty()) {
      error = "--until visible:PATH wants the path of an object, not " + v;
      return false;
    }
    out = RunLimit{};
    out.kind = RunLimit::Kind::Visible;
    out.path = arg;
    return true;
  }
  if (kind == "seconds") {
    double seconds = 0;
    // from_chars reads "inf" and "nan" as doubles, so a successful parse alone does not prove a
    // usable length.
    if (!ParseNumber(arg, seconds) || !std::isfinite(seconds) || !(seconds > 0) || seconds > kMaxRunSeconds) {
      error = "--until seconds:S wants S above 0 and at most " + std::to_string(static_cast<int>(kMaxRunSeconds)) +
              " (a day of run time), not " + v;
      return false;
    }
    out = {RunLimit::Kind::Seconds, 0, seconds, {}};
    return true;
  }
  error = "--until wants result, results:N, frames:N, seconds:S or visible:PATH, not " + v;
  return false;
}

// FRAME:FILE.png or visible:PATH[+S]:FILE.png. Object names hold no colon, so the first colon
// after the frame or the path splits off the file, which may hold colons of its own.
bool ParseScreenshot(const std::string& v, ScreenshotRequest& shot, std::string& error) {
  static const std::string kVisible = "visible:";
  if (v.compare(0, kVisible.size(), kVisible) == 0) {
    const size_t colon = v.find(':', kVisible.size());
    // For visible:Root/Play+1.5:a.png the second colon is at 21, so this takes the 13 characters
    // from 8, "Root/Play+1.5". The plus then splits off a delay of 1.5, leaving the path
    // "Root/Play" and the file "a.png".
    std::string path = v.substr(kVisible.size(), colon == std::string::npos ? std::string::npos : colon - kVisible.size());
    // The last plus marks the delay, so an object whose own name holds one needs a delay spelled
    // out: "A+B" is refused because B is no number, while "A+B+0" means the object "A+B" with no
    // wait.
    const size_t plus = path.rfind('+');
    bool ok = colon != std::string::npos && colon + 1 < v.size();
    if (ok && plus != std::string::npos) {
      ok = ParseNumber(path.substr(plus + 1), shot.delay) && std::isfinite(shot.delay) && shot.delay >= 0 &&
           shot.delay <= kMaxRunSeconds;
      path.resize(plus);
    }
    if (!ok || path.empty()) {
      error = "--screenshot visible:PATH[+S]:FILE.png wants an object's path, S from 0 to " +
              std::to_string(static_cast<int>(kMaxRunSeconds)) + " seconds and a file, not " + v;
      return false;
    }
    shot.visiblePath = path;
    shot.path = v.substr(colon + 1);
    return true;
  }
  const size_t colon = v.find(':');
  // The missing colon is tested first, so the later parts can rely on a real position.
  // "120:out.png" gives frame 120 and the file "out.png"; "120:" is refused for naming no file.
  if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), shot.frame) || shot.frame < 1 ||
      colon + 1 >= v.size()) {
    error = "--screenshot wants FRAME:FILE.png with FRAME from 1, or visible:PATH[+S]:FILE.png, not " + v;
    return false;
  }
  shot.path = v.substr(colon + 1);
  return true;
}

// Returns false in every case, so that a check can fill `error` and fail in one return statement.
bool Refuse(const std::string& flag, const std::string& path, const std::string& why, std::string& error) {
  error = flag + " " + path + " " + why;
  return false;
}

// Call it straight after the system call that failed: a later call may overwrite errno.
std::string Cause() { return std::strerror(errno); }

bool CheckFileToRead(const std::string& flag, const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Refuse(flag, path, "cannot be read: " + Cause(), error);
  // Opening a folder read-only succeeds on Linux, so the open below would not catch this.
  if (S_ISDIR(st.st_mode)) return Refuse(flag, path, "is a folder, not a file", error);
  // Non-blocking, so that a pipe with no writer yet does not hold the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse(flag, path, "cannot be read: " + Cause(), error);
  ::close(fd);
  return true;
}

bool CheckFolder(const std::string& flag, const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Refuse(flag, path, "cannot be read: " + Cause(), error);
  if (!S_ISDIR(st.st_mode)) return Refuse(flag, path, "is not a folder", error);
  // stat succeeds on a folder whose contents may not be listed; opening it puts the read
  // permission to the test.
  DIR* d = ::opendir(path.c_str());
  if (!d) return Refuse(flag, path, "cannot be read: " + Cause(), error);
  ::closedir(d);
  return true;
}

// A missing data folder is made by the run; anything else must be a folder.
bool CheckDataFolder(const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Missing parents pass too, since the run creates the whole chain. A path that runs through a
    // plain file fails with ENOTDIR instead and is refused.
    if (errno == ENOENT) return true;
    return Refuse("--data-dir", path, "cannot be used: " + Cause(), error);
  }
  if (!S_ISDIR(st.st_mode)) return Refuse("--data-dir", path, "is not a folder", error);
  return true;
}

// An existing target is judged by its own write permission, a missing one by the folder it would
// be made in. Asking through access, not by opening for writing, leaves no empty file behind.
bool CheckFileToWrite(const std::string& flag, const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Refuse(flag, path, "is a folder, not a file", error);
    if (::access(path.c_str(), W_OK) != 0) return Refuse(flag, path, "cannot be written: " + Cause(), error);
    return true;
  }
  if (errno != ENOENT) return Refuse(flag, path, "cannot be written: " + Cause(), error);
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "out.png" has no parent part and lands in the working directory.
  if (folder.empty()) folder = ".";
  if (::stat(folder.c_str(), &st) != 0) {
    // The first stat gives ENOENT both for a missing file and for a missing folder; this second
    // one tells them apart, so the message can name the folder.
    if (errno == ENOENT)
      return Refuse(flag, path, "cannot be written: the folder " + folder + " does not exist", error);
    return Refuse(flag, path, "cannot be written: " + Cause(), error);
  }
  if (!S_ISDIR(st.st_mode)) return Refuse(flag, path, "cannot be written: " + folder + " is not a folder", error);
  // Creating an entry takes search permission on the folder as well as write permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return Refuse(flag, path, "cannot be written: " + Cause(), error);
  return true;
}

}  // namespace

const char* AppUsage() {
  return "usage: trilane [--headless] [--autoplay] [--song NAME] [--seed N] [--now ISO-TIME]\n"
         "               [--data-dir DIR] [--content DIR] [--input FILE] [--record FILE]\n"
         "               [--judgment-log FILE] [--audio-out FILE.wav] [--until result|results:N|frames:N|seconds:S|visible:PATH]\n"
         "               [--screenshot FRAME:FILE.png|visible:PATH[+S]:FILE.png] [--ui-rects]\n"
         "               [--ads fill|nofill|fail] [--opened-from-notification ID] [--fps N] [--dump-prefs]\n"
         "               [--calibrate]\n";
}

// `args` must not include the program's name, since a word that matches no flag is an error.
// Fields of `out` whose flag is absent keep the value they came with. A repeated flag replaces its
// earlier value, except --screenshot, which adds to the list.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  std::optional<std::string> until;  // read once every flag is known: its frame bound depends on --fps
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value so that the loop does not read it as a flag. The next word is taken
    // as it stands, even one starting with dashes: "--song --headless" asks for a song called
    // "--headless". `a` still refers to the flag, which keeps later messages right.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // A path flag's value: an empty name would quietly mean "none".
    auto path = [&](std::string& v) {
      if (!value(v)) return false;
      if (v.empty()) {
        error = a + " wants a path, not an empty name";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--ui-rects") {
      out.uiRects = true;
    } else if (a == "--calibrate") {
      out.calibrate = true;
    } else if (a == "--dump-prefs") {
      out.dumpPrefs = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument further along still fails the whole call.
      out.help = true;
    } else if (a == "--song") {
      if (!value(out.song)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // Parsed into a local, so out.seed stays unset unless the number is good. Being unsigned, it
      // refuses "-1" and does not wrap it.
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        error = "--seed wants a whole number from 0 to 18446744073709551615, not " + v;
        return false;
      }
      out.seed = seed;
    } else if (a == "--now") {
      if (!value(v)) return false;
      out.now = engine::DateTime::ParseIso(v);
      if (!out.now) {
        error = "--now wants a local time like 2026-12-22T10:00:00, not " + v;
        return false;
      }
    } else if (a == "--data-dir") {
      if (!path(out.dataDir)) return false;
    } else if (a == "--content") {
      if (!path(out.contentDir)) return false;
    } else if (a == "--input") {
      if (!path(out.inputFile)) return false;
    } else if (a == "--record") {
      if (!path(out.recordFile)) return false;
    } else if (a == "--judgment-log") {
      if (!path(out.judgmentLog)) return false;
    } else if (a == "--audio-out") {
      if (!path(out.audioOut)) return false;
    } else if (a == "--until") {
      if (!value(v)) return false;
      // With several --until flags the last one counts, and the earlier values are never checked.
      until = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      ScreenshotRequest shot;
      if (!ParseScreenshot(v, shot, error)) return false;
      out.screenshots.push_back(shot);
    } else if (a == "--ads") {
      if (!value(out.ads)) return false;
      if (out.ads != "fill" && out.ads != "nofill" && out.ads != "fail") {
        error = "--ads wants fill, nofill or fail, not " + out.ads;
        return false;
      }
    } else if (a == "--opened-from-notification") {
      if (!value(out.openedFromNotification)) return false;
    } else if (a == "--fps") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.fps) || out.fps < 1 || out.fps > 1000) {
        error = "--fps wants 1 to 1000, not " + v;
        return false;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Running last makes the order of flags irrelevant: "--until frames:6000000 --fps 120" passes,
  // as 120 fps allows 10368000 frames, though the default 60 would allow 5184000.
  return !until || ParseUntil(*until, out.fps, out.until, error);
}

// An empty string stands for a flag that was not given, which holds because ParseAppOptions
// refuses empty names for these flags. A new path flag should go through its `path` helper to keep
// that true.
bool CheckAppPaths(const AppOptions& options, std::string& error) {
  if (!options.inputFile.empty() && !CheckFileToRead("--input", options.inputFile, error)) return false;
  if (!options.contentDir.empty() && !CheckFolder("--content", options.contentDir, error)) return false;
  if (!options.dataDir.empty() && !CheckDataFolder(options.dataDir, error)) return false;
  if (!options.recordFile.empty() && !CheckFileToWrite("--record", options.recordFile, error)) return false;
  if (!options.judgmentLog.empty() && !CheckFileToWrite("--judgment-log", options.judgmentLog, error)) return false;
  for (const ScreenshotRequest& shot : options.screenshots)
    if (!CheckFileToWrite("--screenshot", shot.path, error)) return false;
  return true;
}

}  // namespace trilane
