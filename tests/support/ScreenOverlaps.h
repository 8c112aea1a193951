#pragma once
// The one rule for "nothing a player reads or presses lies on anything else they read or press",
// for the in-process screen tests and the golden screenshots alike. Both describe what is seen as
// lines of `x y width height PATH TOP` (the program's --ui-rects file): PATH is the object's path
// from its scene root, TOP the path of what takes a touch at its centre, "-" for nothing.
//
// Left out: a tap area spread over the whole screen (the guide's "tap anywhere") and what it takes
// the touch over; what lies behind another panel (the touch at its centre goes to a panel other
// than its own); a button and its caption (one inside the other); a text and its drop shadow (the
// same size, a few pixels off).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct SeenLine {
  float x = 0, y = 0, w = 0, h = 0;
  std::string path, top;
};

// The lines of a rectangles file; false, with `error` saying why, when it is missing, has no line
// or has a line that does not read: a screen with nothing seen on it checks nothing.
inline bool ReadSeenLines(const std::string& file, std::vector<SeenLine>& out, std::string& error) {
  out.clear();
  std::ifstream in(file);
  if (!in) {
    error = "no rectangles file " + file;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream fields(line);
    SeenLine s;
    if (!(fields >> s.x >> s.y >> s.w >> s.h >> s.path >> s.top)) {
      error = file + " line " + std::to_string(number) + " does not read: " + line;
      return false;
    }
    out.push_back(s);
  }
  if (out.empty()) error = "the rectangles file " + file + " lists nothing";
  return !out.empty();
}

// The panel a path lies in: the part after the panel layer ("...UIPanelParent/"), else its root.
inline std::string PanelOf(const std::string& path) {
  const size_t panels = path.find("UIPanelParent/");
  const size_t from = panels == std::string::npos ? 0 : panels + 14;
  return path.substr(from, path.find('/', from) - from);
}

// The path below the panel layer, for messages.
inline std::string ShortPath(const std::string& path) {
  const size_t panels = path.find("UIPanelParent/");
  return panels == std::string::npos ? path : path.substr(panels + 14);
}

// The pairs (indices into `seen`) that overlap by more than `slack` pixels across and down on a
// screen of `width` x `height` pixels, the exclusions above left out.
inline std::vector<std::pair<size_t, size_t>> OverlappingPairs(const std::vector<SeenLine>& seen, float slack,
                                                               float width, float height) {
  auto fullScreen = [width, height](const SeenLine& s) { return s.w >= width && s.h >= height; };
  auto inside = [](const std::string& a, const std::string& b) { return a.rfind(b + "/", 0) == 0; };
  std::vector<size_t> kept;
  for (size_t i = 0; i < seen.size(); ++i) {
    const SeenLine& s = seen[i];
    if (fullScreen(s)) continue;
    bool behind = s.top != "-" && PanelOf(s.top) != PanelOf(s.path);
    for (const SeenLine& area : seen) behind |= fullScreen(area) && s.top.rfind(area.path, 0) == 0;
    if (!behind) kept.push_back(i);
  }
  std::vector<std::pair<size_t, size_t>> out;
  for (size_t i = 0; i < kept.size(); ++i)
    for (size_t j = i + 1; j < kept.size(); ++j) {
      const SeenLine& a = seen[kept[i]];
      const SeenLine& b = seen[kept[j]];
      if (inside(a.path, b.path) || inside(b.path, a.path)) continue;
      if (std::abs(a.w - b.w) < 1 && std::abs(a.h - b.h) < 1 && std::abs(a.x - b.x) <= 6 && std::abs(a.y - b.y) <= 6)
        continue;
      const float across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
      const float down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
      if (across > slack && down > slack) out.emplace_back(kept[i], kept[j]);
    }
  return out;
}

}  // namespace test_support
