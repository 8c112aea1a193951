#pragma once
// The command line of the trilane executable (see README for each flag).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/DateTime.h"

namespace trilane {

// The longest run --until asks for by time (seconds:S, and frames:N at the run's frame rate), and
// the most results screens it waits for.
inline constexpr double kMaxRunSeconds = 86400;
inline constexpr int kMaxResults = 1000;

struct RunLimit {
  enum class Kind { None, Results, Frames, Seconds, Visible };
  Kind kind = Kind::None;
  int count = 0;        // Results: stop when the N-th results screen opens; Frames: after N frames
  double seconds = 0;   // Seconds: after this much run time
  std::string path;     // Visible: stop on the first frame a player could see this object
};

// A picture of one frame: a fixed one (frame), or the frame `delay` seconds of run time after the
// object at `visiblePath` first shows (--until visible's rule), which the run fills in as `frame`.
struct ScreenshotRequest {
  int frame = 0;
  std::string path;
  std::string visiblePath;  // empty for a fixed frame
  double delay = 0;
};

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  std::string song;
  std::optional<uint64_t> seed;
  std::optional<engine::DateTime> now;
  std::string dataDir;
  std::string contentDir;
  std::string inputFile;
  std::string recordFile;
  std::string judgmentLog;
  std::string audioOut;  // headless: the mixed sound as a WAV file
  RunLimit until;
  std::vector<ScreenshotRequest> screenshots;
  bool uiRects = false;  // beside each screenshot, where its visible texts and buttons lie
  std::string ads = "fill";
  std::string openedFromNotification;
  int fps = 60;
  bool dumpPrefs = false;
  bool calibrate = false;  // open the audio-offset calibration over the first home screen
  bool help = false;
};

// False with `error` naming the bad argument.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* AppUsage();
// The paths the command line names, checked before the run touches anything, creating nothing:
// files to read open and are not folders, the content and data folders are folders (a data folder
// may be missing: the run makes it), and files to write are writable or can be made in an
// existing, writable folder. False with `error` naming the flag, the path and the cause.
bool CheckAppPaths(const AppOptions& options, std::string& error);

}  // namespace trilane
