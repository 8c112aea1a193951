// Smooth edges and pictures by name: rounded shapes fade out over their last pixel (inside
// their outline, cut lines left solid), and an image can take the engine's picture by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "platform/engine/render/TextureStore.h"
#include "tests/platform/engine/ui/UITestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace engine::uitest {
namespace {

float Radius(const DrawVertex& v, Vector2 c) { return Vector2::Distance(v.position, c); }

// DrawList's circles and rings: nothing drawn more than half a pixel beyond the outer radius or
// inside the inner one, clear there, and solid colour from half a pixel inside.
TEST(SmoothShapes, RingsAndCirclesFadeOutAtTheirRimsAndStayInsideThem) {
  struct Case {
    float inner, outer;
  };
  const Vector2 c{100, 100};
  for (Case k : {Case{0, 40}, Case{30, 40}, Case{39, 40}}) {
    DrawList list;
    list.Ring(c, k.inner, k.outer, 0, 360, Color{1, 1, 1, 1});
    int clearRim = 0, solid = 0;
    for (const DrawVertex& v : list.vertices) {
      float r = Radius(v, c);
      EXPECT_LE(r, k.outer + 0.5f + 1e-3f);
      if (k.inner > 0) {
        EXPECT_GE(r, k.inner - 0.5f - 1e-3f);
      }
      if (std::fabs(r - k.outer - 0.5f) < 1e-3f) clearRim += v.color.a == 0;
      if (r < k.outer - 0.1f && r > k.inner + 0.1f) solid += v.color.a == 1;
    }
    EXPECT_GT(clearRim, 0) << k.inner;
    EXPECT_GT(solid, 0) << k.inner;
  }
  // A rounded rectangle: every vertex within half a pixel of the rectangle, clear there.
  DrawList list;
  Rect r{10, 20, 200, 60};
  list.FillRoundedRect(r, 30, Color{1, 0, 0, 1});
  int clear = 0;
  for (const DrawVertex& v : list.vertices) {
    EXPECT_TRUE(v.position.x >= r.x - 0.501f && v.position.x <= r.xMax() + 0.501f && v.position.y >= r.y - 0.501f &&
                v.position.y <= r.yMax() + 0.501f);
    clear += v.color.a == 0;
  }
  EXPECT_GT(clear, 16);
}

struct SmoothImages : UIFixture {
  void Draw() {
    Frames(1);
    list.Clear();
    engine.Render(list);
  }
  DrawList list;
};

// A rounded image fades out across its outline but draws nothing outside its rectangle; a fill's
// cut line stays solid, so a bar's end is sharp.
TEST_F(SmoothImages, RoundedImagesFadeAtTheirOutlineButNotAlongACut) {
  GameObject* bar = Box("bar", nullptr, {0, 0}, {400, 100});  // (170, 455) 200 × 50 px
  Image* img = bar->GetComponent<Image>();
  img->cornerRadius = 50;
  Draw();
  int clear = 0;
  for (const DrawVertex& v : list.vertices) {
    clear += v.color.a == 0;
    EXPECT_TRUE(v.position.x >= 170 - 1e-3f && v.position.x <= 370 + 1e-3f && v.position.y >= 455 - 1e-3f &&
                v.position.y <= 505 + 1e-3f);
  }
  EXPECT_GT(clear, 8);

  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::FillOrigin::Left;
  img->fillAmount = 0.5f;
  Draw();
  int onCut = 0;
  for (const DrawVertex& v : list.vertices) {
    EXPECT_LE(v.position.x, 270 + 1e-3f);
    if (std::fabs(v.position.x - 270) < 1e-3f) {
      ++onCut;
      EXPECT_EQ(v.color.a, 1) << v.position.y;
    }
  }
  EXPECT_GE(onCut, 2);

  // A radial sweep: its rim fades, the two lines from the centre stay solid.
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::FillOrigin::Top;
  img->fillAmount = 0.25f;
  Draw();
  clear = 0;
  for (const DrawVertex& v : list.vertices) {
    clear += v.color.a == 0;
    if (std::fabs(v.position.x - 270) < 1e-3f && v.position.y < 504) {
      EXPECT_EQ(v.color.a, 1) << v.position.y;
    }
  }
  EXPECT_GT(clear, 2);
}

TEST_F(SmoothImages, AnImageTakesAPictureByNameOrKeepsItsShape) {
  test_support::TempFolder art;
  std::ofstream(art.File("pictures.json"))
      << R"({"pictures": [{"name": "pill", "size": [80, 80], "border": [40, 40, 40, 40]},
                          {"name": "disc", "size": [80, 80]}]})";
  ASSERT_TRUE(WritePng(art.File("pill.png"), 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)));
  ASSERT_TRUE(WritePng(art.File("disc.png"), 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)));
  engine.sprites().SetPageSize(0);  // each picture and size on a texture of its own: one command each
  ASSERT_EQ(engine.sprites().Load(art.Path(), engine.textures()), 2);
  const Sprite* pill = engine.sprites().Find("pill");

  Image* button = Box("button", nullptr, {0, 0}, {400, 100})->GetComponent<Image>();  // 200 × 50 px
  button->cornerRadius = 36;
  ASSERT_TRUE(button->UseSprite("pill"));
  EXPECT_EQ(button->type, Image::Type::Sliced);
  EXPECT_EQ(button->cornerRadius, 0);
  Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, pill->texture);
  // Border 20 picture pixels at 0.5 per unit: 40 units, 20 px on this half-size canvas; the
  // corners keep the design's size.
  auto corner = std::find_if(list.vertices.begin(), list.vertices.end(), [](const DrawVertex& v) {
    return std::fabs(v.position.x - 190) < 0.01f && std::fabs(v.position.y - 475) < 0.01f;
  });
  EXPECT_NE(corner, list.vertices.end());

  // A pill lower than its picture's borders: the corners shrink alike across and up, so the
  // ends stay round (28 × 28 units, 14 px), not 40 wide and 28 high.
  button->rectTransform()->SetSizeDelta({400, 56});
  Draw();
  float leftColumn = 1e9f;
  for (const DrawVertex& v : list.vertices)
    if (v.position.x > 170.01f) leftColumn = std::min(leftColumn, v.position.x);
  EXPECT_NEAR(leftColumn, 184, 0.01f);

  // A countdown ring: a radial fill of the disc picture keeps its fill. Drawn at 100 px from a
  // picture of 40, it uses the picture itself; at 10 px, its 10-pixel size.
  Image* ring = Box("ring", nullptr, {0, 300}, {200, 200})->GetComponent<Image>();
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillAmount = 0.5f;
  ASSERT_TRUE(ring->UseSprite("disc"));
  EXPECT_EQ(ring->type, Image::Type::Filled);
  Draw();
  ASSERT_EQ(list.commands.size(), 2u);
  const Sprite* disc = engine.sprites().Find("disc");
  EXPECT_EQ(list.commands[1].texture, disc->texture);
  ring->rectTransform()->SetSizeDelta({20, 20});
  Draw();
  ASSERT_EQ(list.commands.size(), 2u);
  ASSERT_EQ(disc->smaller.size(), 3u);  // 20, 10 and 5 pixels
  EXPECT_EQ(list.commands[1].texture, disc->smaller[1].texture);

  // A name that is not there: false, one line, and the image still draws its rounded shape.
  Image* other = Box("other", nullptr, {0, -300}, {200, 100})->GetComponent<Image>();
  other->cornerRadius = 20;
  test_support::LogCapture log;
  EXPECT_FALSE(other->UseSprite("ui/missing"));
  EXPECT_FALSE(other->UseSprite("ui/missing"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "ui/missing"), 1);
  EXPECT_EQ(other->texture, 0);
  EXPECT_EQ(other->cornerRadius, 20);
}

// Pictures packed on one atlas texture: images of different pictures and sizes draw as one
// command, each from its own size's region (a sliced pill's cells stay within the pill's).
TEST_F(SmoothImages, PicturesOnOneAtlasDrawAsOneCommandEachFromItsRegion) {
  test_support::TempFolder art;
  std::ofstream(art.File("pictures.json"))
      << R"({"pictures": [{"name": "pill", "size": [80, 80], "border": [40, 40, 40, 40]},
                          {"name": "disc", "size": [80, 80]}]})";
  ASSERT_TRUE(WritePng(art.File("pill.png"), 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)));
  ASSERT_TRUE(WritePng(art.File("disc.png"), 40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)));
  ASSERT_EQ(engine.sprites().Load(art.Path(), engine.textures()), 2);
  const Sprite* pill = engine.sprites().Find("pill");
  const Sprite* disc = engine.sprites().Find("disc");
  ASSERT_EQ(pill->texture, disc->texture);
  ASSERT_EQ(disc->smaller.size(), 3u);  // 20, 10 and 5 pixels

  Image* button = Box("button", nullptr, {0, 0}, {400, 100})->GetComponent<Image>();
  ASSERT_TRUE(button->UseSprite("pill"));
  Image* ring = Box("ring", nullptr, {0, 300}, {20, 20})->GetComponent<Image>();  // 10 × 10 px
  ASSERT_TRUE(ring->UseSprite("disc"));
  Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, pill->texture);
  auto inside = [](Vector2 uv, Rect region) {
    return uv.x >= region.x - 1e-6f && uv.x <= region.xMax() + 1e-6f && uv.y >= region.y - 1e-6f &&
           uv.y <= region.yMax() + 1e-6f;
  };
  int inPill = 0, inSmallDisc = 0;
  for (const DrawVertex& v : list.vertices) {
    const bool p = inside(v.uv, pill->uv), d = inside(v.uv, disc->smaller[1].uv);
    EXPECT_TRUE(p || d) << v.uv.x << ", " << v.uv.y;
    inPill += p;
    inSmallDisc += d;
  }
  EXPECT_GE(inPill, 16);  // the nine cells' corners
  EXPECT_GE(inSmallDisc, 4);
}

// Nine-slice pictures whose corners are drawn at a scale: a stadium keeps round ends at any height.
TEST(SmoothShapes, ScaledSlicesKeepTheCornersInProportion) {
  DrawList list;
  list.ImageSlicedScaled({0, 0, 300, 20}, 7, 100, 34, 17, 0, 17, 0, 20.0f / 34, Color{1, 1, 1, 1});
  float x0 = 1e9f;
  for (const DrawVertex& v : list.vertices)
    if (v.position.x > 0.01f) x0 = std::min(x0, v.position.x);
  EXPECT_NEAR(x0, 10, 1e-3f);  // half the height
  // Borders wider than the rectangle shrink to fit it.
  list.Clear();
  list.ImageSlicedScaled({0, 0, 10, 20}, 7, 100, 34, 17, 0, 17, 0, 20.0f / 34, Color{1, 1, 1, 1});
  for (const DrawVertex& v : list.vertices) EXPECT_LE(v.position.x, 10 + 1e-3f);
}

}  // namespace
}  // namespace engine::uitest
