#include "platform/engine/render/SpriteCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/render/TextureStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

namespace engine {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// The pixels of one size of a picture: its region of the atlas texture it is on.
TextureData RegionOf(const TextureStore& store, const SpriteLevel& level) {
  TextureData out;
  const TextureData* page = store.Get(level.texture);
  if (!page) return out;
  const int x0 = static_cast<int>(std::lround(level.uv.x * static_cast<float>(page->width)));
  const int y0 = static_cast<int>(std::lround(level.uv.y * static_cast<float>(page->height)));
  out.width = level.width;
  out.height = level.height;
  for (int y = y0; y < y0 + level.height; ++y)
    for (int x = x0; x < x0 + level.width; ++x)
      for (int c = 0; c < 4; ++c)
        out.pixels.push_back(page->pixels[(static_cast<size_t>(y) * static_cast<size_t>(page->width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
  return out;
}

TextureData RegionOf(const TextureStore& store, const Sprite& s) {
  return RegionOf(store, SpriteLevel{s.texture, s.uv, s.width, s.height});
}

void WritePicture(const std::string& path, int w, int h) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(WritePng(path, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)));
}

// One manifest with good and bad entries: the good ones load with their borders scaled from
// design units to picture pixels, each bad one is one log line and is left out, and the rest
// still load.
TEST(SpriteCatalog, LoadsListedPicturesAndLeavesOutEachBadOneWithOneLine) {
  test_support::TempFolder art;
  WriteText(art.File("pictures.json"), R"({"pictures": [
    {"name": "ui/pill", "size": [96, 96], "border": [48, 48, 48, 48]},
    {"name": "play/ring", "size": [168, 168]},
    {"name": "ui/gone", "size": [10, 10]},
    {"name": "../outside", "size": [10, 10]},
    {"name": "ui/wide", "size": [10, 10], "border": [6, 0, 6, 0]},
    {"name": "ui/flat", "size": [10, -1]},
    {"name": "ui/broken", "size": [10, 10]}
  ]})");
  WritePicture(art.File("ui/pill.png"), 48, 48);
  WritePicture(art.File("play/ring.png"), 84, 84);
  WritePicture(art.File("outside.png"), 5, 5);
  WriteText(art.File("ui/broken.png"), "not a picture");

  TextureStore store;
  SpriteCatalog catalog;
  test_support::LogCapture log;
  EXPECT_EQ(catalog.Load(art.Path(), store), 2);

  const Sprite* pill = catalog.Find("ui/pill");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->width, 48);
  EXPECT_FLOAT_EQ(pill->pixelsPerUnit, 0.5f);
  EXPECT_FLOAT_EQ(pill->left, 24);
  EXPECT_FLOAT_EQ(pill->top, 24);
  EXPECT_TRUE(pill->sliced());
  ASSERT_NE(store.Get(pill->texture), nullptr);
  const Sprite* ring = catalog.Find("play/ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->sliced());

  EXPECT_EQ(log.Count(LogLevel::Warning, {"Picture ui/gone", "drawn as a shape"}), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"Picture ui/broken", "drawn as a shape"}), 1);
  // Entries 3 (a name leaving the folder), 4 (borders wider than the picture), 5 (no size).
  for (const char* entry : {"entry 3 ", "entry 4 ", "entry 5 "})
    EXPECT_EQ(log.Count(LogLevel::Warning, {entry, "is not a picture"}), 1) << entry;
  EXPECT_EQ(log.Lines().size(), 5u);

  // Listed but failed: already said at load. Never listed: said once, on first use.
  log.Clear();
  EXPECT_EQ(catalog.Find("ui/gone"), nullptr);
  EXPECT_EQ(catalog.Find("ui/pil"), nullptr);
  EXPECT_EQ(catalog.Find("ui/pil"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"Picture ui/pil ", "not in the list"}), 1);

  // Loading again replaces the pictures and gives their textures back, smaller sizes included.
  std::vector<TextureId> old{pill->texture};
  for (const SpriteLevel& level : pill->smaller) old.push_back(level.texture);
  EXPECT_EQ(old.size(), 4u);  // 48, 24, 12 and 6 pixels
  std::filesystem::remove(art.File("ui/pill.png"));
  EXPECT_EQ(catalog.Load(art.Path(), store), 1);
  for (TextureId id : old) EXPECT_EQ(store.Get(id), nullptr) << id;
  EXPECT_EQ(catalog.Find("ui/pill"), nullptr);
}

// Smaller sizes average what they cover, weighting colour by alpha (a clear pixel lends no black
// to an edge), and a draw takes the smallest size still at least as large as it is drawn.
TEST(SpriteCatalog, SmallerSizesKeepEdgeColoursAndTheNearestLargerOneIsDrawn) {
  test_support::TempFolder art;
  WriteText(art.File("pictures.json"), R"({"pictures": [{"name": "dots", "size": [64, 32]}]})");
  std::vector<uint8_t> rgba(32 * 16 * 4, 0);  // clear black, with one opaque red in every 2 × 2
  for (int y = 0; y < 16; y += 2)
    for (int x = 0; x < 32; x += 2) {
      rgba[(static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4] = 255;
      rgba[(static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4 + 3] = 255;
    }
  ASSERT_TRUE(WritePng(art.File("dots.png"), 32, 16, rgba));
  TextureStore store;
  SpriteCatalog catalog;
  ASSERT_EQ(catalog.Load(art.Path(), store), 1);
  const Sprite* s = catalog.Find("dots");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->smaller.size(), 2u);  // 16 × 8, 8 × 4
  const TextureData halfRegion = RegionOf(store, s->smaller[0]);
  const TextureData* half = halfRegion.pixels.empty() ? nullptr : &halfRegion;
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->width, 16);
  EXPECT_EQ(half->pixels[0], 255);  // red, not darkened by the clear pixels
  EXPECT_EQ(half->pixels[3], 64);   // a quarter covered

  struct Case {
    float w, h;
    int expectWidth;
  };
  for (Case c : {Case{40, 20, 32}, Case{32, 16, 32}, Case{20, 10, 32}, Case{16, 8, 16}, Case{9, 2, 16},
                 Case{3, 1, 8}})
    EXPECT_EQ(s->LevelFor(c.w, c.h).width, c.expectWidth) << c.w << " x " << c.h;
}

TextureData Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  TextureData t;
  t.width = w;
  t.height = h;
  for (int i = 0; i < w * h; ++i) t.pixels.insert(t.pixels.end(), {r, g, b, 255});
  return t;
}

// The pictures and every smaller size share one texture, each size its own region holding its
// own pixels; a picture too large for a page keeps a texture of its own, with one line, and
// still draws.
TEST(SpriteCatalog, PicturesShareAnAtlasAndOneTooLargeKeepsItsOwnTexture) {
  test_support::TempFolder art;
  WriteText(art.File("pictures.json"), R"({"pictures": [
    {"name": "red", "size": [32, 32]}, {"name": "blue", "size": [24, 16]}, {"name": "wide", "size": [280, 32]}
  ]})");
  const TextureData red = Solid(32, 32, 255, 0, 0), blue = Solid(24, 16, 0, 0, 255), wide = Solid(140, 16, 0, 255, 0);
  for (auto [name, t] : {std::pair{"red.png", &red}, std::pair{"blue.png", &blue}, std::pair{"wide.png", &wide}})
    ASSERT_TRUE(WritePng(art.File(name), t->width, t->height, t->pixels));
  TextureStore store;
  SpriteCatalog catalog;
  catalog.SetPageSize(128);
  test_support::LogCapture log;
  ASSERT_EQ(catalog.Load(art.Path(), store), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"Picture wide", "keeps a texture of its own"}), 1);
  EXPECT_EQ(log.Lines().size(), 1u);

  const Sprite* r = catalog.Find("red");
  const Sprite* b = catalog.Find("blue");
  const Sprite* w = catalog.Find("wide");
  ASSERT_TRUE(r && b && w);
  ASSERT_EQ(r->smaller.size(), 3u);  // 16, 8, 4
  ASSERT_EQ(b->smaller.size(), 2u);  // 12 × 8, 6 × 4
  for (const Sprite* s : {r, b}) {
    std::vector<SpriteLevel> levels{{s->texture, s->uv, s->width, s->height}};
    levels.insert(levels.end(), s->smaller.begin(), s->smaller.end());
    for (const SpriteLevel& level : levels) {
      EXPECT_EQ(level.texture, r->texture);
      EXPECT_EQ(RegionOf(store, level).pixels, (s == r ? Solid(level.width, level.height, 255, 0, 0)
                                                       : Solid(level.width, level.height, 0, 0, 255))
                                                   .pixels)
          << level.width;
    }
  }
  const TextureData* page = store.Get(r->texture);
  ASSERT_NE(page, nullptr);
  EXPECT_LE(page->width, 128);
  EXPECT_NE(w->texture, r->texture);
  EXPECT_EQ(RegionOf(store, *w).pixels, wide.pixels);
  EXPECT_EQ(store.Get(w->texture)->width, 140);
  // Drawn small, the wide picture's smaller sizes fit the shared page.
  EXPECT_EQ(w->LevelFor(70, 8).texture, r->texture);
}

TEST(SpriteCatalog, AMissingOrUnreadableListIsOneLineAndNoPictures) {
  test_support::TempFolder art;
  TextureStore store;
  SpriteCatalog catalog;
  {
    test_support::LogCapture log;
    EXPECT_EQ(catalog.Find("ui/pill"), nullptr);  // nothing loaded yet: nothing to say
    EXPECT_TRUE(log.Lines().empty());
  }
  for (const char* text : {"", "{\"pictures\": 3}", "[1, 2]", "{\"pictures\": [1, 2"}) {
    if (*text) WriteText(art.File("pictures.json"), text);
    test_support::LogCapture log;
    EXPECT_EQ(catalog.Load(art.Path(), store), 0) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Pictures: ", "every shape is drawn instead"}), 1) << text;
    EXPECT_EQ(catalog.Find("ui/pill"), nullptr);  // no list: no second line for each name
    EXPECT_EQ(log.Lines().size(), 1u) << text;
  }
  EXPECT_TRUE(store.all().empty());
}

// A picture listed on demand takes no memory until it is acquired, draws once it is, and gives
// its textures back when released; a picture of the list itself is never released.
TEST(SpriteCatalog, APictureOnDemandIsReadWhenAcquiredAndGivesItsMemoryBack) {
  test_support::TempFolder art;
  WriteText(art.File("pictures.json"), R"({"pictures": [
    {"name": "red", "size": [32, 32]}, {"name": "big", "size": [1200, 40], "onDemand": true},
    {"name": "small", "size": [32, 32], "onDemand": true}, {"name": "gone", "size": [8, 8], "onDemand": true}
  ]})");
  const TextureData red = Solid(32, 32, 255, 0, 0), big = Solid(600, 20, 0, 255, 0), small = Solid(32, 32, 0, 0, 255);
  for (auto [name, t] : {std::pair{"red.png", &red}, std::pair{"big.png", &big}, std::pair{"small.png", &small}})
    ASSERT_TRUE(WritePng(art.File(name), t->width, t->height, t->pixels));
  TextureStore store;
  SpriteCatalog catalog;
  test_support::LogCapture log;
  EXPECT_EQ(catalog.Load(art.Path(), store), 3) << "the one whose file is missing is left out";
  EXPECT_EQ(log.Count(LogLevel::Warning, {"Picture gone", "is not there"}), 1);
  const size_t withList = store.all().size();
  EXPECT_EQ(catalog.Find("big"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u) << "a listed picture not read yet is no fault";

  for (const char* name : {"big", "small"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(catalog.Acquire(name, store));
    EXPECT_TRUE(catalog.Acquire(name, store)) << "a second acquire reads nothing more";
    const Sprite* s = catalog.Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RegionOf(store, *s).pixels, (std::string(name) == "big" ? big : small).pixels);
    for (const SpriteLevel& level : s->smaller) EXPECT_EQ(RegionOf(store, level).pixels, Solid(level.width, level.height, 0, 0, 255).pixels);
    EXPECT_EQ(std::string(name) == "big", s->smaller.empty()) << "a large picture keeps no smaller copies";
    EXPECT_TRUE(catalog.Release(name, store));
    EXPECT_EQ(catalog.Find(name), nullptr);
    EXPECT_EQ(store.all().size(), withList) << "every texture it took is given back";
  }
  EXPECT_FALSE(catalog.Release("red", store));
  EXPECT_NE(catalog.Find("red"), nullptr);
  EXPECT_TRUE(catalog.Acquire("red", store));
  EXPECT_FALSE(catalog.Acquire("gone", store));
  EXPECT_FALSE(catalog.Acquire("unlisted", store));
}

// The art the build rasterized: every listed picture is there at the size its design size and
// the build's scale give, and its edges are anti-aliased (partly covered pixels), not cut.
TEST(SpriteCatalog, TheBuiltArtLoadsWholeWithSmoothEdges) {
  const std::filesystem::path art = std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art";
  std::ifstream in(std::filesystem::path(TRILANE_SOURCE_DIR) / "content" / "art" / "pictures.json");
  nlohmann::json manifest = nlohmann::json::parse(in);
  TextureStore store;
  SpriteCatalog catalog;
  test_support::LogCapture log;
  EXPECT_EQ(catalog.Load(art.string(), store), static_cast<int>(manifest["pictures"].size()));
  EXPECT_TRUE(log.Lines().empty());
  for (const nlohmann::json& entry : manifest["pictures"]) {
    const std::string name = entry["name"];
    catalog.Acquire(name, store);  // the pictures read on demand
    const Sprite* s = catalog.Find(name);
    ASSERT_NE(s, nullptr) << name;
    const float design[2] = {entry["size"][0].get<float>(), entry["size"][1].get<float>()};
    EXPECT_NEAR(s->height, design[1] * s->pixelsPerUnit, 1.0f) << name;
    const TextureData region = RegionOf(store, *s);
    const TextureData* data = &region;
    int partial = 0;
    for (size_t i = 3; i < data->pixels.size(); i += 4) partial += data->pixels[i] > 16 && data->pixels[i] < 240;
    EXPECT_GT(partial, 0) << name << " has no smooth edge";
  }
}

}  // namespace
}  // namespace engine
