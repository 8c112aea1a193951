#pragma once
// A flat themed surface in the world: a rectangle of `size` world units centred on its object,
// drawn with its material's picture (stretched) tinted by the material's colour, or filled with that colour when the material has no picture
// or the picture is missing. The material's "_Scale" grows the rectangle about its centre and
// "_Emission" (0..40 and more) lifts the colour towards white, which is how a music pulse shows;
// "_Blend" fades the surface towards its "_BlendColor". Draws nothing without a material.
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
};

}  // namespace trilane
