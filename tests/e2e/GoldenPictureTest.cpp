// What the golden comparison lets through: rounding noise anywhere and a few stray edge pixels,
// but not a change a player could see.
#include <gtest/gtest.h>

#include "tests/e2e/GoldenPicture.h"

namespace trilane::e2e {
namespace {

Picture Flat(int w, int h, uint8_t grey) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<size_t>(w) * h * 4, grey);
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

// Adds `by` to the red channel of the first `pixels` pixels.
Picture Touched(Picture p, size_t pixels, int by) {
  for (size_t i = 0; i < pixels; ++i) p.rgba[4 * i] = static_cast<uint8_t>(p.rgba[4 * i] + by);
  return p;
}

TEST(GoldenPicture, NoiseAndAFewStrayPixelsPassAVisibleChangeDoesNot) {
  const Picture golden = Flat(100, 100, 100);
  const struct {
    const char* what;
    Picture got;
    bool matches;
    size_t stray;
  } cases[] = {
      {"the same", golden, true, 0},
      {"every pixel off by the slack", Touched(golden, 10000, kChannelSlack), true, 0},
      {"a few edge pixels far off", Touched(golden, kMaxStrayPixels, 90), true, kMaxStrayPixels},
      {"one pixel more than may stray", Touched(golden, kMaxStrayPixels + 1, 90), false, kMaxStrayPixels + 1},
      {"every pixel just past the slack", Touched(golden, 10000, kChannelSlack + 1), false, 10000},
      {"another size", Flat(100, 99, 100), false, 0},
  };
  for (const auto& c : cases) {
    const PictureComparison cmp = ComparePictures(golden, c.got);
    EXPECT_EQ(cmp.Matches(), c.matches) << c.what;
    EXPECT_EQ(cmp.strayPixels, c.stray) << c.what;
  }
}

}  // namespace
}  // namespace trilane::e2e
