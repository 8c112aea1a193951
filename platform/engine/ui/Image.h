#pragma once
// Image: a rectangle of colour, optionally textured, drawn over its object's rectangle.
//   Simple   the picture (the region `uvRect` of `texture`) stretched over the rectangle, or
//            fitted inside it keeping its proportions with `preserveAspect`;
//   Sliced   nine-slice: the picture's corners (`border`, texture pixels) keep their size, the
//            edges and middle stretch; without a texture or border it is drawn as Simple;
//   Filled   only part of the shape, `fillAmount` (0..1) of it: cut straight from one edge
//            (Horizontal, Vertical) or swept round the centre (Radial360).
// `cornerRadius` (canvas units) rounds the corners of Simple and Filled images; the game's art
// is drawn, not painted, so rounded rectangles carry most of its look.
// Fill origins: for the straight fills Left and Bottom both mean the near edge (left or
// bottom), Right and Top the far one; a radial fill starts at the named side's middle and turns
// clockwise with `fillClockwise`, counter-clockwise without it.
#include <string>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

struct TextureData;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class FillOrigin { Left, Right, Bottom, Top };
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;  // texture pixels
  };

  TextureId texture = 0;
  Rect uvRect{0, 0, 1, 1};  // the part of the picture used: 0..1, v down from the top
  Type type = Type::Simple;
  Border border;
  float pixelsPerUnitMultiplier = 1;  // texture pixels per canvas unit, for sliced borders
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  float fillAmount = 1;
  float cornerRadius = 0;
  bool preserveAspect = false;

  void Draw(UIDrawContext& ctx, const RectFrame& frame) override;
  // The picture's size in canvas units (texture pixels, one to one); no opinion without one.
  bool CalculateLayoutSizes(int axis, LayoutSizes& out) override;
  // Sizes the rectangle to the picture's region; false without a texture.
  bool SetNativeSize();
  // Draws the engine's picture called `name` ("ui/pill"): its texture, its nine-slice border
  // (Simple becomes Sliced when the picture has one) and its scale; square corners, since the
  // picture draws them. False, with the image left as it was (its shape still drawn), when no
  // such picture is loaded. The colour stays: it tints the picture. `uvRect` becomes the
  // picture's region of its atlas texture. Drawn smaller than the picture, the image uses the
  // picture's smaller size nearest above the drawn one.
  bool UseSprite(const std::string& name);

 private:
  Vector2 RegionPixels(const TextureData& tex) const;
  // `drawn`: the texture drawn, the picture's or one of its smaller sizes, its region `uv`.
  void DrawSliced(UIDrawContext& ctx, const RectFrame& frame, const TextureData& tex, TextureId drawn, Rect uv,
                  Color color);
  bool warnedTexture_ = false;
  std::string spriteName_;  // the catalogue's picture set by UseSprite, for its smaller sizes
};

}  // namespace engine
