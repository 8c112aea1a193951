#include "platform/engine/backend/sdl/SdlDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/engine/Log.h"

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::DrawVertex;

namespace {

constexpr int kW = 64, kH = 64;

// A software target of kW × kH, as the headless backend draws into.
class Canvas {
 public:
  Canvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~Canvas() {
    drawer_.ForgetRenderer();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }

  // Clears to black and draws `list`.
  std::vector<uint8_t> Draw(const DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer_.Draw(renderer_, list, textures, kH);
    SDL_RenderPresent(renderer_);
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
      std::memcpy(px.data() + static_cast<size_t>(y) * kW * 4, static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  kW * 4);
    return px;
  }
  // The red channel at (x, y) in list coordinates (y up).
  static int Red(const std::vector<uint8_t>& px, int x, int y) { return px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4]; }

  engine::SdlDrawer& drawer() { return drawer_; }

  engine::TextureStore textures;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  engine::SdlDrawer drawer_;
};

DrawVertex V(float x, float y, Color c, float u = 0, float v = 0) { return DrawVertex{{x, y}, c, {u, v}}; }

void AddCommand(DrawList& list, engine::TextureId texture, uint32_t first, uint32_t count) {
  DrawCommand cmd;
  cmd.texture = texture;
  cmd.firstIndex = first;
  cmd.indexCount = count;
  list.commands.push_back(cmd);
}

// The same list with every index given its own copy of its vertex.
DrawList Unshared(const DrawList& shared) {
  DrawList out = shared;
  out.vertices.clear();
  out.indices.clear();
  for (uint32_t i : shared.indices) {
    out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
    out.vertices.push_back(shared.vertices[i]);
  }
  return out;
}

}  // namespace

// Shapes share their vertices between triangles; the picture must be the one the triangles make
// one by one (plain and gradient rectangles, a fan, and a picture), as the golden screens expect.
TEST(SdlDrawer, SharedVerticesDrawTheSamePixelsAsTrianglesOneByOne) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  DrawList list;
  list.FillRect({2, 2, 20, 12}, Color::Hex(0x3366cc, 1));
  list.VerticalGradient({4, 20, 30, 20}, Color::Hex(0xff0000, 1), Color::Hex(0x00ff00, 0.5f));
  list.FillRoundedRect({30, 4, 30, 24}, 8, Color::Hex(0xffcc00, 0.8f));
  std::vector<uint8_t> white(16 * 16 * 4, 255);
  engine::TextureId tex = canvas.textures.Create(16, 16, white);
  list.Image({36, 36, 20, 20}, tex, {0, 0, 1, 1}, Color::Hex(0x80ff80, 1));
  ASSERT_FALSE(list.commands.empty());

  std::vector<uint8_t> shared = canvas.Draw(list);
  std::vector<uint8_t> oneByOne = canvas.Draw(Unshared(list));
  EXPECT_EQ(shared, oneByOne);
  EXPECT_GT(Canvas::Red(shared, 45, 15), 200);  // the rounded rectangle was drawn at all
}

// A texture the store gives back loses its device copy too, within a few seconds of frames.
TEST(SdlDrawer, ATextureGivenBackLeavesNoDeviceCopyBehind) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  const engine::TextureId kept = canvas.textures.Create(4, 4, std::vector<uint8_t>(64, 255));
  const engine::TextureId released = canvas.textures.Create(4, 4, std::vector<uint8_t>(64, 255));
  DrawList both;
  both.Image({2, 2, 8, 8}, kept, {0, 0, 1, 1}, Color::Hex(0xffffff, 1));
  both.Image({20, 2, 8, 8}, released, {0, 0, 1, 1}, Color::Hex(0xffffff, 1));
  canvas.Draw(both);
  EXPECT_EQ(canvas.drawer().deviceTextures(), 2u);
  canvas.textures.Release(released);
  DrawList one;
  one.Image({2, 2, 8, 8}, kept, {0, 0, 1, 1}, Color::Hex(0xffffff, 1));
  for (int frame = 0; frame < 240; ++frame) canvas.Draw(one);
  EXPECT_EQ(canvas.drawer().deviceTextures(), 1u);
}

// A triangle whose index points past the vertices is left out on its own: the triangles after it
// in the same command still draw where they are.
TEST(SdlDrawer, ABadIndexLeavesOutOnlyItsOwnTriangle) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  DrawList list;
  const Color red = Color::Hex(0xff0000, 1);
  list.vertices = {V(4, 4, red), V(60, 4, red), V(4, 60, red)};
  list.indices = {0, 1, 99, 0, 1, 2};
  AddCommand(list, 0, 0, 6);
  std::vector<uint8_t> px = canvas.Draw(list);
  EXPECT_EQ(Canvas::Red(px, 12, 12), 255);
  EXPECT_EQ(Canvas::Red(px, 55, 55), 0);  // beyond the triangle's long edge
}

// A command's index range that runs past the list draws its whole triangles and nothing else.
TEST(SdlDrawer, ARangePastTheIndicesDrawsItsWholeTriangles) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  DrawList list;
  const Color red = Color::Hex(0xff0000, 1);
  list.vertices = {V(4, 4, red), V(60, 4, red), V(4, 60, red), V(60, 60, red)};
  list.indices = {0, 1, 2, 1, 3};
  AddCommand(list, 0, 0, 40);
  AddCommand(list, 0, 9, 3);  // wholly past the end
  std::vector<uint8_t> px = canvas.Draw(list);
  EXPECT_EQ(Canvas::Red(px, 12, 12), 255);
  EXPECT_EQ(Canvas::Red(px, 55, 55), 0);
}

// A textured command is drawn from its own vertices: a plain shape elsewhere in the list whose
// texture coordinates run outside the picture (the faint outer edge of a rounded shape does) does
// not stop it.
TEST(SdlDrawer, APictureDrawsWhateverTheOtherShapesCoordinatesAre) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  engine::TextureId tex = canvas.textures.Create(4, 4, white);
  DrawList list;
  const Color dim = Color::Hex(0x202020, 1);
  list.vertices = {V(0, 0, dim, -0.5f, -0.5f), V(8, 0, dim, 1.5f, -0.5f), V(0, 8, dim, -0.5f, 1.5f)};
  list.indices = {0, 1, 2};
  AddCommand(list, 0, 0, 3);
  list.Image({20, 20, 30, 30}, tex, {0, 0, 1, 1}, Color::Hex(0xff0000, 1));
  std::vector<uint8_t> px = canvas.Draw(list);
  EXPECT_EQ(Canvas::Red(px, 35, 35), 255);
  EXPECT_EQ(Canvas::Red(px, 2, 2), 0x20);
}

namespace {
// Two squares overlapping in the middle of the canvas, each its own command.
void Square(DrawList& list, engine::TextureId texture, float x, float y, float size, Color c) {
  const uint32_t base = static_cast<uint32_t>(list.vertices.size());
  const uint32_t first = static_cast<uint32_t>(list.indices.size());
  list.vertices.insert(list.vertices.end(), {V(x, y, c, 0, 1), V(x + size, y, c, 1, 1), V(x + size, y + size, c, 1, 0),
                                             V(x, y + size, c, 0, 0)});
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  AddCommand(list, texture, first, 6);
}
}  // namespace

// Consecutive commands on one texture (or on none) reach the renderer as one call; a change of
// texture, text or a clip between them ends the call, and whatever comes later in the list is
// drawn over what came before, across textures as within one.
TEST(SdlDrawer, CommandsOnOneTextureAreOneCallAndTheListsOrderIsKept) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  const engine::TextureId redTex = canvas.textures.Create(2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
  const engine::TextureId greenTex = canvas.textures.Create(2, 2, {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
  const Color white = Color::Hex(0xffffff, 1);
  const auto green = [](const std::vector<uint8_t>& px, int x, int y) { return px[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4 + 1]; };

  struct Case {
    const char* name;
    std::vector<engine::TextureId> textures;  // one square per entry, each over the one before
    bool textBetween;
    int expectCalls;
    int expectRedOnTop;  // at the overlap of the last two: 255 red, 0 green
  };
  const Case cases[] = {
      {"one texture", {redTex, redTex, redTex}, false, 1, 255},
      {"plain colour", {0, 0}, false, 1, 255},
      {"two textures", {redTex, greenTex}, false, 2, 0},
      {"back and forth", {greenTex, redTex, greenTex, redTex}, false, 4, 255},
      {"text between", {redTex, greenTex}, true, 2, 0},
  };
  for (const Case& c : cases) {
    DrawList list;
    for (size_t i = 0; i < c.textures.size(); ++i) {
      if (c.textBetween && i == 1) list.Text({"x", engine::FontStyle::Regular, 10, white, {0, 0}});
      Square(list, c.textures[i], 4.0f + 8.0f * static_cast<float>(i), 4, 24,
             c.textures[i] ? white : Color::Hex(i % 2 ? 0xff0000 : 0x00ff00, 1));
    }
    std::vector<uint8_t> px = canvas.Draw(list);
    EXPECT_EQ(canvas.drawer().lastGeometryCalls(), c.expectCalls) << c.name;
    const int x = 4 + 8 * static_cast<int>(c.textures.size() - 1) + 2;  // inside the last two squares only
    EXPECT_EQ(Canvas::Red(px, x, 16), c.expectRedOnTop) << c.name;
    EXPECT_EQ(green(px, x, 16), 255 - c.expectRedOnTop) << c.name;
  }
  // A clip between two commands of one texture ends the call (the clip applies to the second).
  DrawList list;
  Square(list, redTex, 4, 4, 24, white);
  list.PushClip({0, 0, 16, 64});
  Square(list, redTex, 20, 4, 24, white);
  list.PopClip();
  std::vector<uint8_t> px = canvas.Draw(list);
  EXPECT_EQ(canvas.drawer().lastGeometryCalls(), 2);
  EXPECT_EQ(Canvas::Red(px, 10, 16), 255);
  EXPECT_EQ(Canvas::Red(px, 40, 16), 0);
}

// A call whose pixels are all opaque replaces what is under it, which is what blending it would
// give; a picture with one see-through pixel, or a see-through vertex colour, still blends.
TEST(SdlDrawer, OnlyWhollyOpaqueCallsSkipBlendingAndLookTheSame) {
  engine::Log::SetEcho(false);
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  std::vector<uint8_t> solid(4 * 4 * 4, 255), holed = solid;
  holed[3] = 0;  // one see-through pixel
  const engine::TextureId solidTex = canvas.textures.Create(4, 4, solid);
  const engine::TextureId holedTex = canvas.textures.Create(4, 4, holed);
  const Color red = Color::Hex(0xff0000, 1), halfRed = Color::Hex(0xff0000, 0.5f), blue = Color::Hex(0x0000ff, 1);
  struct Case {
    const char* name;
    engine::TextureId texture;
    Color tint;
    int opaqueCalls;  // the blue ground is one; the square is the other, if opaque
    int redOnTop;     // at the square's middle, over the blue ground
    int blueOnTop;
  };
  const Case cases[] = {
      {"opaque picture", solidTex, red, 2, 255, 0},
      {"plain colour", 0, red, 1, 255, 0},  // the ground and the square are one call
      {"see-through tint", solidTex, halfRed, 1, 128, 127},
      {"picture with a hole", holedTex, red, 1, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    list.FillRect({0, 0, 64, 64}, blue);
    list.Image({16, 16, 32, 32}, c.texture, {0, 0, 1, 1}, c.tint);
    if (!c.texture) list.commands.back().texture = 0;
    std::vector<uint8_t> px = canvas.Draw(list);
    EXPECT_EQ(canvas.drawer().lastOpaqueCalls(), c.opaqueCalls);
    const size_t mid = (static_cast<size_t>(kH - 1 - 32) * kW + 32) * 4;
    EXPECT_NEAR(px[mid], c.redOnTop, 1);
    EXPECT_NEAR(px[mid + 2], c.blueOnTop, 1);
    EXPECT_EQ(px[mid + 3], 255);
  }
}
