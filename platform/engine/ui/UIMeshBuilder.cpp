/*
 * Turns rectangles into triangle meshes in three stages. BeginRect makes a convex outline with
 * texture coordinates, ClipOutline may cut it any number of times, and an Emit method transforms
 * the points with the frame and passes the mesh to the draw list. EmitOutline and EmitRadial both
 * fill poly_ and share EmitPolygon, which adds the soft edge; EmitGrid needs no outline. The work_
 * buffer is scratch for both clipping and emitting, so its contents do not outlast either step.
 */
#include "platform/engine/ui/UIMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = Mathf::PI / 180.0f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// fmod keeps the sign of its argument, so negative results are lifted by a full turn: -90 becomes
// 270.
float NormalizeDegrees(float d) {
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

// Positions grow upwards and v grows downwards, hence 1 - fy: the top of uvSpace maps to
// uvRect_.y. A uvSpace without width or height counts as fraction 0, which avoids dividing by
// zero.
Vector2 UIMeshBuilder::UvAt(Vector2 p) const {
  float fx = uvSpace_.width != 0 ? (p.x - uvSpace_.x) / uvSpace_.width : 0;
  float fy = uvSpace_.height != 0 ? (p.y - uvSpace_.y) / uvSpace_.height : 0;
  return {uvRect_.x + fx * uvRect_.width, uvRect_.y + (1 - fy) * uvRect_.height};
}

void UIMeshBuilder::BeginRect(Rect r, float radius, int segments, Rect uvSpace, Rect uvRect) {
  uvSpace_ = uvSpace;
  uvRect_ = uvRect;
  outline_.clear();
  rounded_ = false;
  // The outline stays empty here, and the outline emitters then draw nothing.
  if (r.width <= 0 || r.height <= 0) return;
  // At most half the shorter side, so that opposite arcs meet but never cross: a 100 × 40
  // rectangle with radius 30 gets 20.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  rounded_ = radius > 0 && segments >= 1;
  auto add = [&](Vector2 p) { outline_.push_back({p, UvAt(p)}); };
  if (radius <= 0 || segments < 1) {
    add({r.x, r.y});
    add({r.xMax(), r.y});
    add({r.xMax(), r.yMax()});
    add({r.x, r.yMax()});
    return;
  }
  // Counter-clockwise from the lower right corner's arc.
  const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.x + radius, r.yMax() - radius},
                              {r.x + radius, r.y + radius}};
  // Each arc turns 90 degrees from its start angle, and the corners follow in the same direction.
  // Both ends are included, so 4 segments give 5 points per corner and 20 in all.
  const float startDeg[4] = {270, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= segments; ++i) {
      float a = (startDeg[k] + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kDegToRad;
      add(centres[k] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
}

// Walks the sides once, keeping inside points and adding a point where a side crosses the line. A
// convex outline stays convex, so cuts can follow one another. When nothing is left on the kept
// side, the outline becomes empty.
void UIMeshBuilder::ClipOutline(int axis, float value, bool keepBelow) {
  if (outline_.size() < 3) return;
  auto coord = [axis](const Point& pt) { return axis == 0 ? pt.p.x : pt.p.y; };
  auto inside = [&](const Point& pt) { return keepBelow ? coord(pt) <= value : coord(pt) >= value; };
  work_.clear();
  const size_t n = outline_.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = outline_[i];
    const Point& b = outline_[(i + 1) % n];
    bool ia = inside(a), ib = inside(b);
    if (ia) work_.push_back(a);
    if (ia != ib) {
      // One end is inside and the other is not, so their coordinates differ and the divisor is not
      // zero. From x = 0 to x = 10 with value 4, t is 0.4.
      float t = (value - coord(a)) / (coord(b) - coord(a));
      Vector2 p = a.p + (b.p - a.p) * t;
      // Leaving the kept side starts the cut; entering it continues a's side.
      work_.push_back({p, a.uv + (b.uv - a.uv) * t, ia ? true : a.cutAfter});
    }
  }
  outline_.swap(work_);
}

// Must run before AddVertex, which uses the pivot, scale and rotation stored here.
void UIMeshBuilder::BeginEmit(const RectFrame& frame) {
  verts_.clear();
  indices_.clear();
  pivot_ = frame.pivot;
  scale_ = frame.scale;
  cos_ = std::cos(frame.rotation * kDegToRad);
  sin_ = std::sin(frame.rotation * kDegToRad);
}

uint32_t UIMeshBuilder::AddVertex(Vector2 local, Vector2 uv, Color color) {
  Vector2 s{local.x * scale_.x, local.y * scale_.y};
  Vector2 p{pivot_.x + s.x * cos_ - s.y * sin_, pivot_.y + s.x * sin_ + s.y * cos_};
  verts_.push_back({p, color, uv});
  return static_cast<uint32_t>(verts_.size() - 1);
}

void UIMeshBuilder::Flush(DrawList& list, TextureId texture) {
  if (!indices_.empty()) list.Mesh(texture, verts_, indices_);
}

void UIMeshBuilder::EmitOutline(DrawList& list, TextureId texture, Color color, const RectFrame& frame) {
  if (outline_.size() < 3) return;
  BeginEmit(frame);
  poly_.assign(outline_.begin(), outline_.end());
  EmitPolygon(list, texture, color, true);
}

void UIMeshBuilder::EmitPolygon(DrawList& list, TextureId texture, Color color, bool ccw) {
  // Points closer than this (own units) are one: corner arcs meet without a straight side.
  work_.clear();
  for (const Point& pt : poly_) {
    if (!work_.empty() && Vector2::Distance(work_.back().p, pt.p) < 1e-4f) {
      // The earlier point stays but takes over the later one's flag, because the side that now
      // leaves it is the later one's.
      work_.back().cutAfter = pt.cutAfter;
      continue;
    }
    work_.push_back(pt);
  }
  if (work_.size() > 1 && Vector2::Distance(work_.back().p, work_.front().p) < 1e-4f) work_.pop_back();
  const size_t n = work_.size();
  if (n < 3) return;

  // Half a screen pixel in own units; no fading for shapes too small or squashed to hold it.
  const float pixelScale = std::min(std::fabs(scale_.x), std::fabs(scale_.y));
  // At scale 2 half a pixel is 0.25 units. The smaller of the two scales decides, so the fade is
  // wider than this in pixels along the other axis.
  float w = pixelScale > 1e-6f ? 0.5f / pixelScale : 0;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Point& pt : work_) {
    x0 = std::min(x0, pt.p.x), y0 = std::min(y0, pt.p.y);
    x1 = std::max(x1, pt.p.x), y1 = std::max(y1, pt.p.y);
  }
  // 8 * w is four pixels at an even scale; thinner shapes are drawn without a fade, as a plain
  // fan.
  if (std::min(x1 - x0, y1 - y0) < 8 * w) w = 0;
  if (!rounded_ || w <= 0) {
    for (const Point& pt : work_) AddVertex(pt.p, pt.uv, color);
    for (uint32_t i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {0u, i, i + 1});
    Flush(list, texture);
    return;
  }

  // The inner and outer outlines: each point moved in by w and out by w / 2 from its uncut sides
  // (mitred where two meet), the outer one kept within the bounding box. The solid part ends half
  // a pixel inside and the colour fades to clear a quarter pixel outside, so an edge pixel shows
  // about how much of it the shape covers while the shape keeps to its outline.
  const float side = ccw ? 1.0f : -1.0f;
  // The unit normal to the left of a to b, turned round for clockwise polygons: a bottom side
  // running right gives (0, 1), up into the shape.
  auto inward = [&](const Point& a, const Point& b) {
    Vector2 d = b.p - a.p;
    float len = d.magnitude();
    return len > 0 ? Vector2{-d.y * side / len, d.x * side / len} : Vector2{0, 0};
  };
  inset_.resize(n);
  outset_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Point& prev = work_[(i + n - 1) % n];
    const Point& cur = work_[i];
    const Point& next = work_[(i + 1) % n];
    Vector2 n0 = prev.cutAfter ? Vector2{0, 0} : inward(prev, cur);
    Vector2 n1 = cur.cutAfter ? Vector2{0, 0} : inward(cur, next);
    Vector2 m = n0 + n1;
    float len = m.magnitude();
    // Happens when both sides are cuts or the normals cancel out; the point then stays where it
    // is.
    if (len < 1e-6f) {
      inset_[i] = outset_[i] = cur.p;
      continue;
    }
    m = m * (1.0f / len);
    // Dividing by this moves the sides, not just the corner, by w. At a right angle it is about
    // 0.707, so the corner moves about 1.41 w. The floor of 0.5 limits the move to 2 w at sharp
    // corners.
    float along = std::max(0.5f, std::max(Dot(m, n0), Dot(m, n1)));
    inset_[i] = cur.p + m * (w / along);
    Vector2 out = cur.p - m * (0.5f * w / along);
    outset_[i] = {std::clamp(out.x, x0, x1), std::clamp(out.y, y0, y1)};
  }
  const Color clear = color.WithAlpha(0);
  uint32_t base = static_cast<uint32_t>(verts_.size());
  for (size_t i = 0; i < n; ++i) AddVertex(inset_[i], UvAt(inset_[i]), color);  // base + i: inner
  for (size_t i = 0; i < n; ++i)                                                  // base + n + i: rim
    AddVertex(outset_[i], UvAt(outset_[i]), work_[i].cutAfter || work_[(i + n - 1) % n].cutAfter ? color : clear);
  // The solid inside is a fan over the first n vertices, which works because the polygon is convex
  // or, for radial fills, starts at the centre.
  for (uint32_t i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    uint32_t qi = base + static_cast<uint32_t>(i), qj = base + static_cast<uint32_t>(j);
    uint32_t pi = base + static_cast<uint32_t>(n + i), pj = base + static_cast<uint32_t>(n + j);
    if (work_[i].cutAfter) {
      // A cut side stays solid to its line: its own corners in full colour.
      uint32_t a = AddVertex(work_[i].p, work_[i].uv, color), b = AddVertex(work_[j].p, work_[j].uv, color);
      indices_.insert(indices_.end(), {a, b, qj, a, qj, qi});
    } else {
      indices_.insert(indices_.end(), {pi, pj, qj, pi, qj, qi});
    }
  }
  Flush(list, texture);
}

// Solves c + t * d = a + u * e for each side by cross products and keeps the smallest positive t.
// The direction has length one, so t is a distance. The small tolerance on u lets a ray through a
// corner hit despite rounding, and clamping puts the result back on the side. Returns false and
// leaves out unset when no side is hit.
bool UIMeshBuilder::RayHit(Vector2 c, float deg, Point& out) const {
  Vector2 d{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
  const size_t n = outline_.size();
  float best = -1;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = outline_[i];
    const Point& b = outline_[(i + 1) % n];
    Vector2 e = b.p - a.p;
    float denom = d.x * e.y - d.y * e.x;
    if (std::fabs(denom) < 1e-9f) continue;
    Vector2 ac = a.p - c;
    float t = (ac.x * e.y - ac.y * e.x) / denom;  // along the ray
    float u = (ac.x * d.y - ac.y * d.x) / denom;  // along the edge
    if (t > 0 && u >= -1e-5f && u <= 1 + 1e-5f && (best < 0 || t < best)) {
      best = t;
      float uc = Mathf::Clamp01(u);
      out = {a.p + e * uc, a.uv + (b.uv - a.uv) * uc};
    }
  }
  return best >= 0;
}

void UIMeshBuilder::EmitRadial(DrawList& list, TextureId texture, Color color, const RectFrame& frame, Vector2 c,
                               float startDeg, float sweepDeg) {
  if (outline_.size() < 3 || sweepDeg == 0) return;
  const float dir = sweepDeg > 0 ? 1.0f : -1.0f;
  const float span = std::min(std::fabs(sweepDeg), 360.0f);
  Point first, last;
  if (!RayHit(c, startDeg, first) || !RayHit(c, startDeg + dir * span, last)) return;
  order_.clear();
  for (size_t i = 0; i < outline_.size(); ++i) {
    Vector2 d = outline_[i].p - c;
    float a = std::atan2(d.y, d.x) / kDegToRad;
    // The angle from the start in the direction of the sweep: for a clockwise sweep from 90, a
    // corner at 45 gives 45 and one at 135 gives 315.
    float rel = NormalizeDegrees(dir * (a - startDeg));
    // Corners at either end of the sweep are left out, since the ray hits already supply those
    // points.
    if (rel > 1e-4f && rel < span - 1e-4f) order_.push_back({rel, static_cast<int>(i)});
  }
  // The outline begins at an arbitrary corner, so its points must be put in sweep order before
  // they can form a fan.
  std::sort(order_.begin(), order_.end());
  BeginEmit(frame);
  // The swept part as a fan from the centre; the two lines from the centre are cuts.
  poly_.clear();
  poly_.push_back({c, UvAt(c), true});
  poly_.push_back({first.p, first.uv, false});
  for (auto& [rel, i] : order_) poly_.push_back({outline_[static_cast<size_t>(i)].p, outline_[static_cast<size_t>(i)].uv, false});
  poly_.push_back({last.p, last.uv, true});
  // A clockwise sweep lists its points clockwise, and EmitPolygon needs to know this to find the
  // inside.
  EmitPolygon(list, texture, color, dir > 0);
}

void UIMeshBuilder::EmitGrid(DrawList& list, TextureId texture, Color color, const RectFrame& frame, const float xs[4],
                             const float ys[4], const float us[4], const float vs[4], bool fillCenter) {
  BeginEmit(frame);
  // The cells share 16 vertices, numbered by row: the middle cell, i = j = 1, uses 5, 6, 9 and 10.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) AddVertex({xs[i], ys[j]}, {us[i], vs[j]}, color);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Columns or rows without extent, as with a zero border, give no triangles.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      uint32_t a = static_cast<uint32_t>(j * 4 + i), b = a + 1, d = a + 4, e = d + 1;
      indices_.insert(indices_.end(), {a, b, e, a, e, d});
    }
  Flush(list, texture);
}

}  // namespace engine
