#pragma once
// Builds the triangles of UI shapes and hands them to a DrawList: a convex outline (a rectangle,
// optionally with rounded corners) that can be cut along a line (horizontal and vertical fills)
// or swept around its centre (radial fills), and nine-slice grids. Shapes are built in the
// element's own units relative to its pivot and turned into screen pixels with its frame
// (scale, then rotation about the pivot). Texture coordinates follow positions linearly, so a cut
// keeps the picture in place. The buffers are kept between shapes: building allocates nothing
// once they have grown. Owned by one canvas; main thread only.
// Rounded outlines get smooth edges: their curved and straight sides fade from full colour half a
// screen pixel inside to clear a quarter pixel outside, but never beyond the outline's bounding
// box (an image draws nothing outside its rectangle, which is what touches and masks go by); the
// lines a fill cuts along stay sharp. Square outlines are drawn as they are, pixel-aligned as
// they usually are.
#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class UIMeshBuilder {
 public:
  // Starts an outline: `local` with corners rounded by `radius` (own units, 0 for square ones),
  // `segments` straight pieces per rounded corner. Positions in `uvSpace` map to `uvRect`
  // (0..1, v down from the top of the picture, as DrawList::Image).
  void BeginRect(Rect local, float radius, int segments, Rect uvSpace, Rect uvRect);
  // Keeps the part of the outline where the coordinate on `axis` (0 x, 1 y) is at most `value`
  // (keepBelow) or at least `value`.
  void ClipOutline(int axis, float value, bool keepBelow);
  bool outlineEmpty() const { return outline_.size() < 3; }

  void EmitOutline(DrawList& list, TextureId texture, Color color, const RectFrame& frame);
  // The part of the outline swept from `startDeg` (counter-clockwise from the right, seen from
  // `centre`) through `sweepDeg` degrees; negative sweeps turn clockwise.
  void EmitRadial(DrawList& list, TextureId texture, Color color, const RectFrame& frame, Vector2 centre,
                  float startDeg, float sweepDeg);
  // A 3 × 3 grid of quads between the lines xs × ys (own units, ascending) with texture lines
  // us × vs; the middle cell is left out unless `fillCenter`.
  void EmitGrid(DrawList& list, TextureId texture, Color color, const RectFrame& frame, const float xs[4],
                const float ys[4], const float us[4], const float vs[4], bool fillCenter);

 private:
  struct Point {
    Vector2 p;
    Vector2 uv;
    bool cutAfter = false;  // the side from this point to the next is a line a fill cut along
  };
  Vector2 UvAt(Vector2 p) const;
  bool RayHit(Vector2 centre, float deg, Point& out) const;
  void BeginEmit(const RectFrame& frame);
  uint32_t AddVertex(Vector2 local, Vector2 uv, Color color);
  void Flush(DrawList& list, TextureId texture);
  // Fills the polygon `poly_` (own units, a fan from its first point, counter-clockwise when
  // `ccw`), fading its uncut sides over one screen pixel when the outline is rounded.
  void EmitPolygon(DrawList& list, TextureId texture, Color color, bool ccw);

  std::vector<Point> outline_;
  std::vector<Point> work_;
  std::vector<Point> poly_;
  std::vector<Vector2> inset_;
  std::vector<Vector2> outset_;
  bool rounded_ = false;
  std::vector<std::pair<float, int>> order_;
  std::vector<DrawVertex> verts_;
  std::vector<uint32_t> indices_;
  Rect uvSpace_;
  Rect uvRect_;
  Vector2 pivot_;
  Vector2 scale_{1, 1};
  float cos_ = 1, sin_ = 0;
};

}  // namespace engine
