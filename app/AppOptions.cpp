#include "app/AppOptions.h"

#include <charconv>

namespace trilane {
namespace {

template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseUntil(const std::string& v, RunLimit& out) {
  if (v == "result") {
    out = {RunLimit::Kind::Results, 1, 0, {}};
    return true;
  }
  auto colon = v.find(':');
  if (colon == std::string::npos) return false;
  std::string kind = v.substr(0, colon), arg = v.substr(colon + 1);
  if (kind == "results" || kind == "frames") {
    int n = 0;
    if (!ParseNumber(arg, n) || n <= 0) return false;
    out = {kind == "results" ? RunLimit::Kind::Results : RunLimit::Kind::Frames, n, 0, {}};
    return true;
  }
  if (kind == "visible") {
    if (arg.empty()) return false;
    out = RunLimit{};
    out.kind = RunLimit::Kind::Visible;
    out.path = arg;
    return true;
  }
  if (kind == "seconds") {
    double s = 0;
    if (!ParseNumber(arg, s) || !(s > 0)) return false;
    out = {RunLimit::Kind::Seconds, 0, s, {}};
    return true;
  }
  return false;
}

}  // namespace

const char* AppUsage() {
  return "usage: trilane [--headless] [--autoplay] [--song NAME] [--seed N] [--now ISO-TIME]\n"
         "               [--data-dir DIR] [--content DIR] [--input FILE] [--record FILE]\n"
         "               [--judgment-log FILE] [--until result|results:N|frames:N|seconds:S|visible:PATH]\n"
         "               [--screenshot FRAME:FILE.png] [--ads fill|nofill|fail]\n"
         "               [--opened-from-notification ID] [--fps N] [--dump-prefs]\n";
}

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--dump-prefs") {
      out.dumpPrefs = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--song") {
      if (!value(out.song)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        error = "--seed wants a whole number, not " + v;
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
      if (!value(out.dataDir)) return false;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--input") {
      if (!value(out.inputFile)) return false;
    } else if (a == "--record") {
      if (!value(out.recordFile)) return false;
    } else if (a == "--judgment-log") {
      if (!value(out.judgmentLog)) return false;
    } else if (a == "--until") {
      if (!value(v)) return false;
      if (!ParseUntil(v, out.until)) {
        error = "--until wants result, results:N, frames:N, seconds:S or visible:PATH, not " + v;
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      auto colon = v.find(':');
      ScreenshotRequest shot;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), shot.frame) || shot.frame < 1 ||
          colon + 1 >= v.size()) {
        error = "--screenshot wants FRAME:FILE.png with FRAME from 1, not " + v;
        return false;
      }
      shot.path = v.substr(colon + 1);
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
  return true;
}

}  // namespace trilane
