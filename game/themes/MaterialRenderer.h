#pragma once
// A flat themed surface on the play field: a rectangle of `size` world units (x across, z up the
// screen, as the play camera looks down on the field) centred on its object,
// drawn with its material's picture (stretched) tinted by the material's colour, or filled with that colour when the material has no picture
// or the picture is missing. The material's "_Scale" grows the rectangle about its centre and
// "_Emission" (0..40 and more) lifts the colour towards white, which is how a music pulse shows;
// "_Blend" fades the surface towards its "_BlendColor"; a shine band crosses it where
// "_Percent" says. Draws nothing without a material.
#include <memory>

#include "game/themes/Material.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

class MaterialRenderer : public engine::Renderer {
 public:
  std::shared_ptr<Material> sharedMaterial;
  engine::Vector2 size{1, 1};

  // The colour the surface is drawn in now, with the material's effects applied.
  engine::Color DrawnColor() const;
  // The rectangle's size in world units now, "_Scale" applied.
  engine::Vector2 DrawnSize() const;

  void Render(engine::DrawList& list, const engine::Camera& camera) override;

 private:
  // A shine band across the surface where its material says ("_Percent", "_Angle", "_Width" and
  // "_ShineColor"; none without "_Percent" or with no width).
  void DrawShine(engine::DrawList& list, engine::Rect r) const;
};

}  // namespace trilane
