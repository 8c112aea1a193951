#include "platform/engine/render/SpriteCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/render/TextureStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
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
  const TextureData* half = store.Get(s->smaller[0].texture);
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
    const Sprite* s = catalog.Find(name);
    ASSERT_NE(s, nullptr) << name;
    const float design[2] = {entry["size"][0].get<float>(), entry["size"][1].get<float>()};
    EXPECT_NEAR(s->height, design[1] * s->pixelsPerUnit, 1.0f) << name;
    const TextureData* data = store.Get(s->texture);
    int partial = 0;
    for (size_t i = 3; i < data->pixels.size(); i += 4) partial += data->pixels[i] > 16 && data->pixels[i] < 240;
    EXPECT_GT(partial, 0) << name << " has no smooth edge";
  }
}

}  // namespace
}  // namespace engine
