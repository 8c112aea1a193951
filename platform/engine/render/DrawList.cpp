/*
 * Turns shapes into triangles and records them, with text runs and clip changes, as one ordered
 * list of commands. A shape notes the current end of the shared index list, appends its vertices
 * and indices, and hands the noted position to AddTriangles, which makes a command or extends the
 * last one. Simpler shapes are built from more general ones, such as a circle from a ring and a
 * nine-slice from up to nine images. Text and clip commands sit between triangle batches, so
 * drawing order survives the merging. Clips nest through a stack that lives beside the commands.
 */
#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Half the width, in pixels, of the band over which the edges of rounded rectangles, circles and
// rings fade: solid to half a pixel inside the edge, clear half a pixel outside it, so a pixel's
// colour follows how much of it the shape covers.
constexpr float kHalfFade = 0.5f;
}  // namespace

// Also drops clips still open, so an unmatched push cannot narrow the next frame. The clear colour
// is kept.
void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  texts.clear();
  commands.clear();
  clipStack_.clear();
}

uint32_t DrawList::AddVertex(Vector2 p, Color c, Vector2 uv) {
  vertices.push_back({p, c, uv});
  return static_cast<uint32_t>(vertices.size() - 1);
}

// Covers the indices from firstIndex to the end of the list, so it must be called after a shape
// has appended all of its own. Nothing appended means no command.
void DrawList::AddTriangles(TextureId texture, uint32_t firstIndex) {
  uint32_t count = static_cast<uint32_t>(indices.size()) - firstIndex;
  if (count == 0) return;
  // Merge with the previous batch when nothing lies between them.
  if (!commands.empty()) {
    // Two plain rectangles in a row give 0 + 6 == 6, so the first command grows to 12 indices. A
    // text or clip command in between is then the last one and prevents the merge, which would
    // otherwise draw the later shape too early.
    DrawCommand& last = commands.back();
    if (last.kind == DrawCommand::Kind::Triangles && last.texture == texture &&
        last.firstIndex + last.indexCount == firstIndex) {
      last.indexCount += count;
      return;
    }
  }
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Triangles;
  cmd.texture = texture;
  cmd.firstIndex = firstIndex;
  cmd.indexCount = count;
  commands.push_back(cmd);
}

void DrawList::FillRect(Rect r, Color c) { VerticalGradient(r, c, c); }

void DrawList::VerticalGradient(Rect r, Color top, Color bottom) {
  if (r.width <= 0 || r.height <= 0) return;
  uint32_t first = static_cast<uint32_t>(indices.size());
  // With y up, r.y is the bottom edge, so it takes the bottom colour and v = 1, as v runs down the
  // picture.
  uint32_t a = AddVertex({r.x, r.y}, bottom, {0, 1});
  uint32_t b = AddVertex({r.xMax(), r.y}, bottom, {1, 1});
  uint32_t c = AddVertex({r.xMax(), r.yMax()}, top, {1, 0});
  uint32_t d = AddVertex({r.x, r.yMax()}, top, {0, 0});
  indices.insert(indices.end(), {a, b, c, a, c, d});
  AddTriangles(0, first);
}

void DrawList::HorizontalGradient(Rect r, Color left, Color right) {
  if (r.width <= 0 || r.height <= 0) return;
  uint32_t first = static_cast<uint32_t>(indices.size());
  uint32_t a = AddVertex({r.x, r.y}, left, {0, 1});
  uint32_t b = AddVertex({r.xMax(), r.y}, right, {1, 1});
  uint32_t c = AddVertex({r.xMax(), r.yMax()}, right, {1, 0});
  uint32_t d = AddVertex({r.x, r.yMax()}, left, {0, 0});
  indices.insert(indices.end(), {a, b, c, a, c, d});
  AddTriangles(0, first);
}

void DrawList::FillRoundedRect(Rect r, float radius, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  // A radius above half the shorter side would make the corner arcs overlap: for 100 × 40 a radius
  // of 30 becomes 20.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  if (radius < 0.5f) {
    FillRect(r, c);
    return;
  }
  uint32_t first = static_cast<uint32_t>(indices.size());
  // A fan around the centre through the four corner arcs, solid to half a pixel inside the edge
  // and fading out to half a pixel outside it, so curves are smooth.
  const int seg = std::clamp(static_cast<int>(radius / 2), 4, 16);
  // For radii under 1 the inset is only half the radius, which keeps the inner arc's radius
  // positive.
  const float fade = std::min(kHalfFade, radius / 2);
  Vector2 center = r.center();
  uint32_t ci = AddVertex(center, c, {0.5f, 0.5f});
  const Vector2 corners[4] = {{r.xMax() - radius, r.y + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.x + radius, r.yMax() - radius},
                              {r.x + radius, r.y + radius}};
  // Bottom right, top right, top left, bottom left: the arcs follow each other counter-clockwise,
  // so joining the last point of one to the first of the next forms the straight sides.
  const float startDeg[4] = {270, 0, 90, 180};
  auto uvOf = [&r](Vector2 p) { return Vector2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
  uint32_t base = static_cast<uint32_t>(vertices.size());
  int count = 0;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= seg; ++i, ++count) {
      float a = (startDeg[k] + 90.0f * i / seg) * Mathf::PI / 180.0f;
      Vector2 d{std::cos(a), std::sin(a)};
      Vector2 inner = corners[k] + d * (radius - fade), outer = corners[k] + d * (radius + kHalfFade);
      AddVertex(inner, c, uvOf(inner));
      AddVertex(outer, c.WithAlpha(0), uvOf(outer));
    }
  // Points were added as inner and outer pairs, so pair i starts at base + 2i. The remainder joins
  // the last pair to the first: with 4 segments there are 20 pairs, and pair 19 connects to pair
  // 0. Each step adds one solid triangle to the centre and two for the fading band.
  for (int i = 0; i < count; ++i) {
    uint32_t q0 = base + 2 * i, p0 = q0 + 1;
    uint32_t q1 = base + 2 * ((i + 1) % count), p1 = q1 + 1;
    indices.insert(indices.end(), {ci, q0, q1, q0, p0, p1, q0, p1, q1});
  }
  AddTriangles(0, first);
}

void DrawList::StrokeRect(Rect r, float t, Color c) {
  FillRect({r.x, r.y, r.width, t}, c);
  FillRect({r.x, r.yMax() - t, r.width, t}, c);
  // The upright sides leave out the corners already covered by the top and bottom strips, since a
  // translucent colour would show darker where drawn twice.
  FillRect({r.x, r.y + t, t, r.height - 2 * t}, c);
  FillRect({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void DrawList::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  uint32_t first = static_cast<uint32_t>(indices.size());
  indices.insert(indices.end(), {AddVertex(a, color, {}), AddVertex(b, color, {}), AddVertex(c, color, {})});
  AddTriangles(0, first);
}

void DrawList::FillCircle(Vector2 center, float radius, Color c) { Ring(center, 0, radius, 0, 360, c); }

void DrawList::Ring(Vector2 center, float inner, float outer, float fromDeg, float sweepDeg, Color c) {
  if (outer <= 0 || sweepDeg == 0) return;
  uint32_t first = static_cast<uint32_t>(indices.size());
  // A full circle of radius 100 gets 100 segments; a quarter of radius 10 gets 24 / 4 = 6, and 128
  // is the ceiling.
  const int seg = std::clamp(static_cast<int>(std::fabs(sweepDeg) / 360.0f * std::max(24.0f, outer)), 6, 128);
  // The edges fade from half a pixel inside to half a pixel outside, a thin ring's inner half less.
  const float fade = std::min(kHalfFade, (outer - std::max(0.0f, inner)) / 3);
  // For radii 9 and 10, fade is 1/3: the solid part runs from about 9.33 to 9.67 and the clear
  // edges lie at 8.5 and 10.5. Only the curved edges fade; the ends of a partial sweep are cut
  // sharp.
  const float outerFade = outer + kHalfFade, innerFade = std::max(0.0f, inner - kHalfFade);
  const Color clear = c.WithAlpha(0);
  for (int i = 0; i < seg; ++i) {
    float a0 = (fromDeg + sweepDeg * i / seg) * Mathf::PI / 180.0f;
    float a1 = (fromDeg + sweepDeg * (i + 1) / seg) * Mathf::PI / 180.0f;
    Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    // Solid between the radii moved inwards by `fade`, fading out to half a pixel beyond them.
    uint32_t o0 = AddVertex(center + d0 * (outer - fade), c, {}), o1 = AddVertex(center + d1 * (outer - fade), c, {});
    uint32_t e0 = AddVertex(center + d0 * outerFade, clear, {}), e1 = AddVertex(center + d1 * outerFade, clear, {});
    indices.insert(indices.end(), {o0, e0, e1, o0, e1, o1});
    // Without a hole there is no inner edge to fade, so the segment closes to the centre.
    if (inner <= 0) {
      uint32_t m = AddVertex(center, c, {});
      indices.insert(indices.end(), {m, o0, o1});
    } else {
      uint32_t i0 = AddVertex(center + d0 * (inner + fade), c, {}), i1 = AddVertex(center + d1 * (inner + fade), c, {});
      uint32_t f0 = AddVertex(center + d0 * innerFade, clear, {}), f1 = AddVertex(center + d1 * innerFade, clear, {});
      indices.insert(indices.end(), {i0, o0, o1, i0, o1, i1, f0, i0, i1, f0, i1, f1});
    }
  }
  AddTriangles(0, first);
}

void DrawList::Line(Vector2 a, Vector2 b, float thickness, Color c) {
  Vector2 d = b - a;
  float len = d.magnitude();
  if (len <= 0) return;
  // The perpendicular has length len, so this scales it to half the thickness: from (0, 0) to (10,
  // 0) at thickness 4 it is (0, 2). The check above keeps len from being a zero divisor.
  Vector2 n = Vector2{-d.y, d.x} * (thickness / 2 / len);
  uint32_t first = static_cast<uint32_t>(indices.size());
  uint32_t p0 = AddVertex(a + n, c, {}), p1 = AddVertex(b + n, c, {}), p2 = AddVertex(b - n, c, {}),
           p3 = AddVertex(a - n, c, {});
  indices.insert(indices.end(), {p0, p1, p2, p0, p2, p3});
  AddTriangles(0, first);
}

void DrawList::Image(Rect r, TextureId texture, Rect uv, Color tint) { ImageRotated(r, 0, texture, uv, tint); }

void DrawList::ImageRotated(Rect r, float degrees, TextureId texture, Rect uv, Color tint) {
  if (r.width <= 0 || r.height <= 0) return;
  uint32_t first = static_cast<uint32_t>(indices.size());
  Vector2 c = r.center();
  float a = degrees * Mathf::PI / 180.0f, cs = std::cos(a), sn = std::sin(a);
  auto rot = [&](Vector2 p) {
    Vector2 d = p - c;
    return Vector2{c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
  };
  uint32_t v0 = AddVertex(rot({r.x, r.y}), tint, {uv.x, uv.yMax()});
  uint32_t v1 = AddVertex(rot({r.xMax(), r.y}), tint, {uv.xMax(), uv.yMax()});
  uint32_t v2 = AddVertex(rot({r.xMax(), r.yMax()}), tint, {uv.xMax(), uv.y});
  uint32_t v3 = AddVertex(rot({r.x, r.yMax()}), tint, {uv.x, uv.y});
  indices.insert(indices.end(), {v0, v1, v2, v0, v2, v3});
  AddTriangles(texture, first);
}

void DrawList::ImageSliced(Rect r, TextureId texture, int tw, int th, float bl, float bb, float br, float bt,
                           Color tint) {
  ImageSlicedScaled(r, texture, tw, th, bl, bb, br, bt, 1, tint);
}

void DrawList::ImageSlicedScaled(Rect r, TextureId texture, int tw, int th, float bl, float bb, float br, float bt,
                                 float k, Color tint) {
  ImageSlicedScaled(r, texture, Rect{0, 0, 1, 1}, tw, th, bl, bb, br, bt, k, tint);
}

void DrawList::ImageSlicedScaled(Rect r, TextureId texture, Rect region, int tw, int th, float bl, float bb, float br,
                                 float bt, float k, Color tint) {
  if (tw <= 0 || th <= 0 || k <= 0) return;
  // Shrink borders that do not fit.
  float sx = k * std::min(1.0f, r.width / std::max(1.0f, k * (bl + br)));
  // Each axis shrinks on its own: borders of 20 and 20 at scale 1 in a 20 pixel extent are halved
  // to 10 each, leaving an empty middle that ImageRotated skips. The inner max avoids dividing by
  // zero when there are no borders.
  float sy = k * std::min(1.0f, r.height / std::max(1.0f, k * (bb + bt)));
  const float xs[4] = {r.x, r.x + bl * sx, r.xMax() - br * sx, r.xMax()};
  const float ys[4] = {r.y, r.y + bb * sy, r.yMax() - bt * sy, r.yMax()};
  // Texture cuts use the unscaled borders, so shrinking squeezes the border pixels instead of
  // cropping them. A 16 pixel left border of a 64 pixel picture is 0.25; in a region starting at
  // 0.5 and 0.25 wide, that is u = 0.5625.
  const float fu[4] = {0, bl / tw, 1 - br / tw, 1};
  const float fv[4] = {1, 1 - bb / th, bt / th, 0};
  float us[4], vs[4];
  for (int i = 0; i < 4; ++i) {
    us[i] = region.x + region.width * fu[i];
    vs[i] = region.y + region.height * fv[i];
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Rows go upwards on screen while v falls, so the smaller v is that of the next row and the
      // height stays positive.
      Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      Image(cell, texture, uv, tint);
    }
}

void DrawList::Text(TextRun run) {
  // An empty or fully transparent run adds no command, so the triangles around it can still merge.
  if (run.text.empty() || run.color.a <= 0) return;
  texts.push_back(std::move(run));
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::Text;
  cmd.text = static_cast<uint32_t>(texts.size() - 1);
  commands.push_back(cmd);
}

void DrawList::Mesh(TextureId texture, const std::vector<DrawVertex>& verts, const std::vector<uint32_t>& idx) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  uint32_t first = static_cast<uint32_t>(indices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  for (uint32_t i : idx)
    if (i < verts.size()) indices.push_back(base + i);
  // Trims a trailing incomplete triangle, so 8 kept indices become 6. Leftovers would shift the
  // grouping of every later shape merged into the same batch.
  indices.resize(first + (indices.size() - first) / 3 * 3);
  AddTriangles(texture, first);
}

Rect DrawList::currentClip() const {
  // With no clip open, a rectangle from -1e9 to 1e9 on both axes stands for unlimited.
  return clipStack_.empty() ? Rect{-1e9f, -1e9f, 2e9f, 2e9f} : clipStack_.back();
}

void DrawList::PushClip(Rect r) {
  Rect c = clipStack_.empty() ? r : Rect::Intersect(clipStack_.back(), r);
  clipStack_.push_back(c);
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PushClip;
  cmd.clip = c;
  commands.push_back(cmd);
}

// The command carries the clip that applies again after the pop. A pop with nothing open is
// ignored and adds no command.
void DrawList::PopClip() {
  if (clipStack_.empty()) return;
  clipStack_.pop_back();
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PopClip;
  cmd.clip = currentClip();
  commands.push_back(cmd);
}

}  // namespace engine
