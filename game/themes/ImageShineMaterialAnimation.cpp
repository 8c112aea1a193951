/*
 * Start replaces the renderer's material with a copy, and LateUpdate writes the shine fields into
 * that copy every frame. A null material_ means Start found nothing to copy, and LateUpdate then
 * does nothing.
 */
#include "game/themes/ImageShineMaterialAnimation.h"

#include "game/themes/MaterialRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace trilane {

void ImageShineMaterialAnimation::Start() {
  auto* renderer = gameObject()->GetComponent<MaterialRenderer>();
  if (!renderer) {
    // UI graphics draw without a material, so there is nothing of theirs to shine.
    if (gameObject()->GetComponent<engine::Graphic>())
      engine::Log::Warning("ImageShineMaterialAnimation graphic.materialForRendering == null.");
    engine::Log::Warning("Missing materials for ImageShineMaterialAnimation.");
    return;
  }
  if (!renderer->sharedMaterial) {
    engine::Log::Warning("ImageShineMaterialAnimation renderer.sharedMaterial == null.");
    engine::Log::Warning("Missing materials for ImageShineMaterialAnimation.");
    return;
  }
  material_ = renderer->sharedMaterial->Copy();
  // Without handing the copy back, LateUpdate would write into a material the renderer does not
  // draw.
  renderer->sharedMaterial = material_;
}

void ImageShineMaterialAnimation::LateUpdate() {
  if (!material_) return;
  // Setting "_Percent" is also what switches the band on, since DrawShine draws none while that
  // name is absent.
  material_->SetFloat("_Percent", Percent);
  material_->SetFloat("_Angle", Angle);
  material_->SetFloat("_Width", Width);
  material_->SetColor("_ShineColor", ShineColor);
}

}  // namespace trilane
