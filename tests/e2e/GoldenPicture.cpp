/*
 * Loads pictures as RGBA bytes, measures how far two differ and paints the difference.
 * ComparePictures checks dimensions and buffer lengths before any pixel is read, and
 * WriteDifferencePicture calls it first for the same guard, as PixelDifference tests no bounds.
 * Both judge pixels by PixelDifference, so the red ones are exactly those counted as stray.
 */
#include "tests/e2e/GoldenPicture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/render/TextureStore.h"
#include "tests/e2e/TrilaneRun.h"

namespace trilane::e2e {

bool LoadPicture(const std::string& path, Picture& out, std::string& error) {
  std::string bytes = ReadFile(path);
  if (bytes.empty()) {
    error = path + " is missing or empty";
    return false;
  }
  if (!engine::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.width, out.height,
                             out.rgba, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The count stays 0 when sizes differ, so it alone would pass such a pair.
bool PictureComparison::Matches() const { return sameSize && strayPixels <= kMaxStrayPixels; }

namespace {
// The largest channel difference of pixel i.
int PixelDifference(const Picture& a, const Picture& b, size_t i) {
  int worst = 0;
  for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.rgba[4 * i + c]) - int(b.rgba[4 * i + c])));
  return worst;
}
}  // namespace

PictureComparison ComparePictures(const Picture& golden, const Picture& got) {
  PictureComparison result;
  // The last test ties the buffer to four bytes a pixel, keeping index 4 * i + 3 inside both.
  result.sameSize = golden.width == got.width && golden.height == got.height &&
                    golden.rgba.size() == got.rgba.size() &&
                    golden.rgba.size() == static_cast<size_t>(golden.width) * golden.height * 4;
  if (!result.sameSize) return result;
  for (size_t i = 0; i < golden.rgba.size() / 4; ++i) {
    const int d = PixelDifference(golden, got, i);
    result.largestDifference = std::max(result.largestDifference, d);
    result.strayPixels += d > kChannelSlack;
  }
  return result;
}

bool WriteDifferencePicture(const Picture& golden, const Picture& got, const std::string& path) {
  if (!ComparePictures(golden, got).sameSize) return false;
  std::vector<uint8_t> out(golden.rgba.size());
  for (size_t i = 0; i < golden.rgba.size() / 4; ++i) {
    const int d = PixelDifference(golden, got, i);
    uint8_t* px = &out[4 * i];
    // The colour average cut to a quarter: white gives 765 / 12 = 63, so red stands out.
    const uint8_t grey = static_cast<uint8_t>((golden.rgba[4 * i] + golden.rgba[4 * i + 1] + golden.rgba[4 * i + 2]) / 12);
    px[0] = px[1] = px[2] = grey;
    if (d > kChannelSlack) px[0] = 255, px[1] = 0, px[2] = 0;
    else if (d > 0) px[2] = 160;
    // Opaque throughout, so a pixel differing only in alpha still shows.
    px[3] = 255;
  }
  return engine::WritePng(path, golden.width, golden.height, out);
}

}  // namespace trilane::e2e
