#pragma once
// A shine that sweeps across one themed surface. When it starts it takes a private copy of its
// object's material and gives the copy back to the object's renderer, so animating the shine of
// one object leaves every other object wearing that material alone. After every frame's updates
// the copy's "_Percent", "_Angle", "_Width" and "_ShineColor" are set from the fields (which the
// object's animations move); MaterialRenderer draws the band from them.
#include <memory>

#include "game/themes/Material.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class ImageShineMaterialAnimation : public engine::Behaviour {
 public:
  float Percent = 1;  // where the band is across the surface, 0 .. 1
  float Angle = 30;   // degrees the band leans from upright
  float Width = 30;   // the band's width, percent of the surface's
  engine::Color ShineColor{1, 1, 1, 1};

  void Start() override;
  void LateUpdate() override;

  // The object's own copy; null when it has none.
  const std::shared_ptr<Material>& OwnMaterial() const { return material_; }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace trilane
