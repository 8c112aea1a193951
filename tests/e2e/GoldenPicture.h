#pragma once
// Compares a screenshot with its golden picture. The headless software renderer repeats itself to
// the byte on one machine, but another compiler, CPU or build of the picture libraries may round
// a blend or place an anti-aliased edge pixel differently. So a channel that is off by at most
// kChannelSlack counts as equal everywhere, and up to kMaxStrayPixels pixels may be off by more:
// that is a handful of edge pixels, while a moved or changed text, shape or colour changes
// hundreds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trilane::e2e {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

// False with `error` set when the file cannot be read or decoded.
bool LoadPicture(const std::string& path, Picture& out, std::string& error);

struct PictureComparison {
  bool sameSize = false;
  size_t strayPixels = 0;  // pixels with a channel off by more than the slack
  int largestDifference = 0;  // over every channel of every pixel
  bool Matches() const;
};

inline constexpr int kChannelSlack = 2;
inline constexpr size_t kMaxStrayPixels = 64;

PictureComparison ComparePictures(const Picture& golden, const Picture& got);

// A picture for a person: the golden one dimmed, with the stray pixels in red and the pixels off
// by no more than the slack in dark blue. Nothing when the sizes differ.
bool WriteDifferencePicture(const Picture& golden, const Picture& got, const std::string& path);

}  // namespace trilane::e2e
