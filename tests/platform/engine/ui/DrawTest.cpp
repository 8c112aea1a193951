/*
 * Checks what the UI puts into a draw list for images, masks and text. Each test builds objects in
 * canvas units, calls Draw to run a frame and render into the fixture's list, then compares
 * commands, vertices or text lines with screen pixels. On the starting screen a canvas unit is
 * half a pixel and the centre is (270, 480), with y running up. Later steps often change the same
 * object and draw again, so a case can depend on the settings left by the one before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/Text.h"
#include "tests/platform/engine/ui/UITestSupport.h"

namespace engine::uitest {
namespace {

// The vertices that the list's triangle commands use, in drawing order.
std::vector<DrawVertex> DrawnVertices(const DrawList& list) {
  // Triangles share corners through the index list, so a vertex is kept at its first use and
  // skipped afterwards. A quad with six indices gives four vertices, which lets a test slice the
  // result object by object.
  std::vector<DrawVertex> out;
  std::vector<bool> seen(list.vertices.size());
  for (const DrawCommand& c : list.commands) {
    if (c.kind != DrawCommand::Kind::Triangles) continue;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      uint32_t v = list.indices[i];
      if (!seen[v]) out.push_back(list.vertices[v]);
      seen[v] = true;
    }
  }
  return out;
}

// The smallest rectangle around the points. An empty list leaves the starting extremes in place
// and gives a negative size, so emptiness has to be tested on the vertices instead.
Rect Bounds(const std::vector<DrawVertex>& vs) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& v : vs) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

struct Drawing : UIFixture {
  // The frame runs before the render, so changes made just before the call show in the list. The
  // list then describes the latest draw alone.
  void Draw() {
    Frames(1);
    engine.Render(list);
  }
  DrawList list;
};

TEST_F(Drawing, ChildrenDrawOverParentsInScreenPixelsWithGroupAlpha) {
  GameObject* panel = Box("panel", nullptr, {0, 0}, {400, 400});  // (170, 380) 200 × 200 px
  panel->GetComponent<Image>()->color = Color::Hex(0xff0000, 1);
  // 100 units to the right of the panel's centre are 50 px, so the child's centre is at x = 320
  // and its left edge at 295.
  GameObject* child = Box("child", panel, {100, 0}, {100, 100});
  child->GetComponent<Image>()->color = Color::Hex(0x0000ff, 0.8f);
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Draw();
  std::vector<DrawVertex> vs = DrawnVertices(list);
  ASSERT_EQ(vs.size(), 8u);
  // The parent is drawn first, so its quad owns the first four vertices.
  ExpectRectNear(Bounds({vs.begin(), vs.begin() + 4}), {170, 380, 200, 200}, 0.01f);
  ExpectRectNear(Bounds({vs.begin() + 4, vs.end()}), {295, 455, 50, 50}, 0.01f);
  EXPECT_EQ(vs[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(vs[4].color.b, 1);
  // The group's alpha multiplies the image's own: 0.8 × 0.5 = 0.4.
  EXPECT_FLOAT_EQ(vs[4].color.a, 0.4f);

  group->alpha = 0;
  Draw();
  EXPECT_TRUE(DrawnVertices(list).empty());
}

TEST_F(Drawing, AMaskClipsItsChildrenAndCullsWhatLiesOutside) {
  GameObject* viewport = Box("viewport", nullptr, {0, 0}, {400, 400});
  viewport->AddComponent<RectMask2D>();
  Box("inside", viewport, {100, 0}, {100, 100});
  // 600 units up puts its centre at y = 780, well above the viewport's top edge at 580, so it adds
  // no vertices.
  Box("outside", viewport, {0, 600}, {100, 100});
  Draw();
  std::vector<DrawCommand::Kind> kinds;
  for (auto& c : list.commands) kinds.push_back(c.kind);
  using K = DrawCommand::Kind;
  // The viewport's own image, the clip, the one child inside it, the end of the clip.
  EXPECT_EQ(kinds, (std::vector<K>{K::Triangles, K::PushClip, K::Triangles, K::PopClip}));
  ExpectRectNear(list.commands[1].clip, {170, 380, 200, 200}, 0.01f);
  EXPECT_EQ(DrawnVertices(list).size(), 8u);
}

TEST_F(Drawing, FillsCutTheShape) {
  GameObject* bar = Box("progressImage", nullptr, {0, 0}, {400, 100});  // (170, 455) 200 × 50 px
  Image* img = bar->GetComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = Image::FillOrigin::Left;
  // A quarter of the 200 px width is 50 px, measured from whichever edge is the origin: x = 170
  // from the left, x = 320 from the right.
  img->fillAmount = 0.25f;
  Draw();
  ExpectRectNear(Bounds(DrawnVertices(list)), {170, 455, 50, 50}, 0.01f);

  img->fillOrigin = Image::FillOrigin::Right;
  Draw();
  ExpectRectNear(Bounds(DrawnVertices(list)), {320, 455, 50, 50}, 0.01f);

  img->fillMethod = Image::FillMethod::Vertical;
  img->fillOrigin = Image::FillOrigin::Bottom;
  img->fillAmount = 0.5f;
  Draw();
  ExpectRectNear(Bounds(DrawnVertices(list)), {170, 455, 200, 25}, 0.01f);

  // A quarter turn clockwise from the top is the upper-right quarter.
  img->fillMethod = Image::FillMethod::Radial360;
  // The sweep turns about the rectangle's centre (270, 480), so the quarter covers 100 × 25 px to
  // its upper right.
  img->fillOrigin = Image::FillOrigin::Top;
  img->fillClockwise = true;
  img->fillAmount = 0.25f;
  Draw();
  ExpectRectNear(Bounds(DrawnVertices(list)), {270, 480, 100, 25}, 0.01f);
  img->fillAmount = 0.75f;  // three quarters: everything but the upper-left quarter
  Draw();
  ExpectRectNear(Bounds(DrawnVertices(list)), {170, 455, 200, 50}, 0.01f);
  // Three quarters already reach all four edges, so the bounds can't show the gap. This looks for
  // vertices inside the upper-left quarter, with 0.01 px of slack for those on its borders.
  for (auto& v : DrawnVertices(list)) EXPECT_FALSE(v.position.x < 269.99f && v.position.y > 480.01f);

  img->fillAmount = 0;
  Draw();
  EXPECT_TRUE(DrawnVertices(list).empty());
}

TEST_F(Drawing, SlicedPicturesKeepTheirCornersAndRoundedOnesLoseThem) {
  TextureId tex = engine.textures().Create(30, 30, std::vector<uint8_t>(30 * 30 * 4, 255));
  GameObject* frame = Box("frame", nullptr, {0, 0}, {400, 200});  // (170, 430) 200 × 100 px
  Image* img = frame->GetComponent<Image>();
  img->texture = tex;
  img->type = Image::Type::Sliced;
  img->border = {10, 10, 10, 10};
  Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, tex);
  // Nine cells of two triangles are 9 × 6 = 54 indices. Leaving out the centre cell further down
  // takes away 6.
  EXPECT_EQ(list.commands[0].indexCount, 54u);
  // The lower-left corner cell: 10 texture pixels = 10 units = 5 px, showing the picture's
  // lower-left third (v runs down from the top).
  std::vector<DrawVertex> vs = DrawnVertices(list);
  auto corner = std::find_if(vs.begin(), vs.end(), [](const DrawVertex& v) {
    return std::fabs(v.position.x - 175) < 0.01f && std::fabs(v.position.y - 435) < 0.01f;
  });
  ASSERT_NE(corner, vs.end());
  EXPECT_NEAR(corner->uv.x, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(corner->uv.y, 2.0f / 3, 1e-5f);
  img->fillCenter = false;
  Draw();
  EXPECT_EQ(list.commands[0].indexCount, 48u);

  img->type = Image::Type::Simple;
  img->texture = 0;
  img->cornerRadius = 40;  // 20 px
  Draw();
  vs = DrawnVertices(list);
  EXPECT_GT(vs.size(), 8u);
  ExpectRectNear(Bounds(vs), {170, 430, 200, 100}, 0.01f);
  // With a 20 px radius the arc's centre is 20 × √2 = 28.28 px from the corner, so the nearest
  // point of the arc is 28.28 - 20 = 8.28 px away. A square corner would give 0.
  for (auto& v : vs) EXPECT_GT(Vector2::Distance(v.position, {170, 430}), 8);  // the corner is cut off
}

TEST_F(Drawing, AMissingTextureIsDrawnAsPlainColourWithAWarning) {
  std::vector<std::string> lines;
  int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Box("icon", nullptr, {0, 0}, {100, 100})->GetComponent<Image>()->texture = 99;
  Draw();
  // The second draw meets the same unknown texture, which shows that the warning is not repeated
  // per frame.
  Draw();
  Log::RemoveListener(id);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, 0);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("texture 99") != std::string::npos; }),
            1);
}

TEST_F(Drawing, TextWrapsAlignsAndScalesWithTheCanvas) {
  // 300 × 200 units = 150 × 100 px from (195, 430); 40 units = 20 px, 11 px a character.
  GameObject* o = Node("scoreText", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
  Text* text = o->AddComponent<Text>();
  // Eleven characters take 121 px and fit in 150. Adding " ddd" would need 165, so the last word
  // wraps.
  text->text = "aaa bbb ccc ddd";
  Draw();
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_EQ(list.texts[0].text, "aaa bbb ccc");
  EXPECT_EQ(list.texts[1].text, "ddd");
  EXPECT_FLOAT_EQ(list.texts[0].size, 20);
  EXPECT_NEAR(list.texts[0].topLeft.x, 195, 1e-3f);
  EXPECT_NEAR(list.texts[0].topLeft.y, 530, 1e-3f);
  EXPECT_NEAR(list.texts[1].topLeft.y, 506, 1e-3f);  // a line is 1.2 em

  // Each line is aligned by its own width against the right edge at 345, and the block stands on
  // the bottom edge: the last line's top is one 24 px line above 430.
  text->alignment = TextAnchor::LowerRight;
  Draw();
  EXPECT_NEAR(list.texts[0].topLeft.x, 345 - 121, 1e-3f);
  EXPECT_NEAR(list.texts[1].topLeft.x, 345 - 33, 1e-3f);
  EXPECT_NEAR(list.texts[1].topLeft.y, 430 + 24, 1e-3f);

  engine.SetScreenSize(1080, 1920);  // twice the pixels: the same lines at twice the size
  Draw();
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_FLOAT_EQ(list.texts[0].size, 40);

  // A unit is now a pixel and a line is 48 high. Four lines take 192 of the 200 available, five
  // would take 240.
  text->text = "a\nb\nc\nd\ne";
  Draw();
  EXPECT_EQ(list.texts.size(), 4u);  // the fifth line would reach below the rectangle
  text->verticalOverflow = Text::VerticalOverflow::Overflow;
  Draw();
  EXPECT_EQ(list.texts.size(), 5u);

  text->text = "aaaaaaaaaaaaaaaaaaaa";  // 20 characters on one line
  text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  // Best fit still keeps to the width although the text may overflow it: size 27 needs 20 × 14.85
  // = 297, and size 28 would need 308.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 60;
  Draw();
  ASSERT_EQ(list.texts.size(), 1u);
  EXPECT_FLOAT_EQ(text->drawnFontSize(), 27);  // the largest whole size with 20 × 0.55 em ≤ 300
}

}  // namespace
}  // namespace engine::uitest
