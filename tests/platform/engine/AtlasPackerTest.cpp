#include "platform/engine/render/AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// A picture whose every pixel differs from its neighbours and from the other pictures'.
TextureData Pattern(int w, int h, uint8_t seed) {
  TextureData t;
  t.width = w;
  t.height = h;
  t.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(x * 7 + seed);
      p[1] = static_cast<uint8_t>(y * 11 + seed);
      p[2] = seed;
      p[3] = static_cast<uint8_t>(128 + x + y);
    }
  return t;
}

uint32_t At(const TextureData& t, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4], 4);
  return v;
}

std::vector<const TextureData*> Pointers(const std::vector<TextureData>& pictures) {
  std::vector<const TextureData*> out;
  for (const TextureData& p : pictures) out.push_back(&p);
  return out;
}

// More pictures than one page holds: every one lands whole on a page within the size, the
// padded regions of a page never overlap, each region holds the picture's pixels and its border
// repeats the picture's edge (corners the corner pixel), so sampling on the edge reads the edge.
TEST(AtlasPacker, RegionsAreDisjointAndBorderedByTheirOwnEdgePixels) {
  constexpr int kPage = 64, kPad = 2;
  std::vector<TextureData> pictures;
  const int sizes[][2] = {{30, 20}, {12, 40}, {1, 1}, {25, 25}, {40, 8}, {5, 30}, {20, 20}, {33, 17}, {16, 16}};
  uint8_t seed = 1;
  for (const auto& s : sizes) pictures.push_back(Pattern(s[0], s[1], seed += 23));
  std::vector<TextureData> pages;
  std::vector<AtlasPlacement> at;
  AtlasPacker(kPage, kPad).Pack(Pointers(pictures), pages, at);
  ASSERT_EQ(at.size(), pictures.size());
  EXPECT_GE(pages.size(), 2u);  // they cannot share one page of 64 × 64

  for (size_t i = 0; i < pictures.size(); ++i) {
    const TextureData& p = pictures[i];
    ASSERT_FALSE(at[i].ownPage) << i;
    ASSERT_LT(static_cast<size_t>(at[i].page), pages.size()) << i;
    const TextureData& page = pages[static_cast<size_t>(at[i].page)];
    EXPECT_LE(page.width, kPage);
    EXPECT_LE(page.height, kPage);
    ASSERT_GE(at[i].x - kPad, 0) << i;
    ASSERT_GE(at[i].y - kPad, 0) << i;
    ASSERT_LE(at[i].x + p.width + kPad, page.width) << i;
    ASSERT_LE(at[i].y + p.height + kPad, page.height) << i;
    for (int y = -kPad; y < p.height + kPad; ++y)
      for (int x = -kPad; x < p.width + kPad; ++x)
        ASSERT_EQ(At(page, at[i].x + x, at[i].y + y), At(p, std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1)))
            << "picture " << i << " at " << x << ", " << y;
    for (size_t j = 0; j < i; ++j) {
      if (at[j].page != at[i].page) continue;
      const TextureData& q = pictures[j];
      const bool apart = at[i].x + p.width + kPad <= at[j].x - kPad || at[j].x + q.width + kPad <= at[i].x - kPad ||
                         at[i].y + p.height + kPad <= at[j].y - kPad || at[j].y + q.height + kPad <= at[i].y - kPad;
      EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap";
    }
  }
}

// A picture that does not fit a page with its border gets a page of its own, exactly it; the
// others still share one. A page size of 0 gives every picture its own.
TEST(AtlasPacker, APictureTooLargeForAPageGetsAPageOfItsOwn) {
  std::vector<TextureData> pictures{Pattern(10, 10, 1), Pattern(62, 10, 2), Pattern(8, 8, 3)};
  std::vector<TextureData> pages;
  std::vector<AtlasPlacement> at;
  AtlasPacker(64, 2).Pack(Pointers(pictures), pages, at);  // 62 + 2 × 2 > 64
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(at[1].ownPage);
  EXPECT_FALSE(at[0].ownPage);
  EXPECT_EQ(at[0].page, at[2].page);
  const TextureData& own = pages[static_cast<size_t>(at[1].page)];
  EXPECT_EQ(own.width, 62);
  EXPECT_EQ(own.height, 10);
  EXPECT_EQ(own.pixels, pictures[1].pixels);
  EXPECT_EQ(at[1].x, 0);
  EXPECT_EQ(at[1].y, 0);

  AtlasPacker(0, 2).Pack(Pointers(pictures), pages, at);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_TRUE(at[i].ownPage);
    EXPECT_EQ(pages[static_cast<size_t>(at[i].page)].pixels, pictures[i].pixels);
  }
}

}  // namespace
}  // namespace engine
