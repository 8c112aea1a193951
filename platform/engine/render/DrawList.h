#pragma once
// What one frame draws, in order: coloured and textured triangles, text runs and clip changes,
// all in screen pixels with the origin at the bottom left (y up). The engine fills it from the
// cameras' renderers and then the UI canvases; a backend turns it into pixels (SDL_RenderGeometry
// and SDL_ttf). Shapes are reduced to triangles here so that every backend draws them alike.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

using TextureId = int;  // 0: no texture (plain colour)

enum class FontStyle { Regular, Bold };

struct DrawVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

struct TextRun {
  std::string text;   // one line, UTF-8
  FontStyle style = FontStyle::Regular;
  float size = 32;    // pixel height of the font
  Color color;
  Vector2 topLeft;    // top-left corner of the line box, screen pixels (y up)
};

struct DrawCommand {
  enum class Kind { Triangles, Text, PushClip, PopClip };
  Kind kind = Kind::Triangles;
  TextureId texture = 0;
  uint32_t firstIndex = 0, indexCount = 0;  // into DrawList::indices (Triangles)
  uint32_t text = 0;                        // into DrawList::texts (Text)
  Rect clip;                                // PushClip, already intersected with the outer clip
};

class DrawList {
 public:
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<TextRun> texts;
  std::vector<DrawCommand> commands;
  Color clearColor = Color::Hex(0x000000, 1);

  void Clear();
  bool empty() const { return commands.empty(); }

  void FillRect(Rect r, Color c);
  // Top and bottom colours blended down the rectangle.
  void VerticalGradient(Rect r, Color top, Color bottom);
  void HorizontalGradient(Rect r, Color left, Color right);
  // Rounded rectangles, circles and rings fade out over one pixel centred on their outline, so
  // their curves are smooth (they reach half a pixel beyond it, faintly).
  void FillRoundedRect(Rect r, float radius, Color c);
  void StrokeRect(Rect r, float thickness, Color c);
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
  void FillCircle(Vector2 center, float radius, Color c);
  // A ring between two radii, optionally only from `fromDeg` through `sweepDeg` (counter-clockwise
  // from the right), for countdown rings.
  void Ring(Vector2 center, float innerRadius, float outerRadius, float fromDeg, float sweepDeg, Color c);
  void Line(Vector2 a, Vector2 b, float thickness, Color c);
  // A texture stretched over `r`, its region `uv` (0..1, v down from the top of the picture),
  // tinted by `tint`.
  void Image(Rect r, TextureId texture, Rect uv, Color tint);
  // The same, rotated by `degrees` counter-clockwise about the rectangle's centre.
  void ImageRotated(Rect r, float degrees, TextureId texture, Rect uv, Color tint);
  // Nine-slice: corners of `border` pixels (left, bottom, right, top of the picture) stay unscaled.
  void ImageSliced(Rect r, TextureId texture, int texWidth, int texHeight, float borderL, float borderB,
                   float borderR, float borderT, Color tint);
  // The same with the corner cells drawn at `borderScale` screen pixels per picture pixel, so a
  // picture of round ends keeps them round at any height (borders still shrink to fit).
  void ImageSlicedScaled(Rect r, TextureId texture, int texWidth, int texHeight, float borderL, float borderB,
                         float borderR, float borderT, float borderScale, Color tint);
  // The same from the region `uv` of the texture (0..1, v down from the top), a picture of
  // `width` × `height` pixels whose borders are in its own pixels (a picture on an atlas).
  void ImageSlicedScaled(Rect r, TextureId texture, Rect uv, int width, int height, float borderL, float borderB,
                         float borderR, float borderT, float borderScale, Color tint);
  void Text(TextRun run);
  // Raw triangles: vertices and indices relative to the given vertex list.
  void Mesh(TextureId texture, const std::vector<DrawVertex>& verts, const std::vector<uint32_t>& idx);

  // Clips are nested; each is intersected with the one outside it.
  void PushClip(Rect r);
  void PopClip();
  Rect currentClip() const;

 private:
  uint32_t AddVertex(Vector2 p, Color c, Vector2 uv);
  void AddTriangles(TextureId texture, uint32_t firstIndex);
  std::vector<Rect> clipStack_;
};

}  // namespace engine
