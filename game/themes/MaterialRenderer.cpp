/*
 * Turns a material's named values into one flat rectangle on screen. Render takes the size and
 * colour from DrawnSize and DrawnColor with the effects applied, draws the picture or the fill,
 * then has DrawShine lay its band over the same rectangle. The material is read afresh on each
 * call, so a changed value shows at the next draw.
 */
#include "game/themes/MaterialRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

engine::Color MaterialRenderer::DrawnColor() const {
  if (!sharedMaterial) return {};
  engine::Color c = sharedMaterial->color;
  const float blend = std::clamp(sharedMaterial->GetFloat("_Blend", 0) / 40.0f, 0.0f, 1.0f);
  // A "_Blend" of 20 goes halfway and 40 or more all the way. Without a "_BlendColor" the fallback
  // is c itself, so nothing changes; the surface's own alpha is kept either way.
  if (blend > 0) c = engine::Color::Lerp(c, sharedMaterial->GetColor("_BlendColor", c).WithAlpha(c.a), blend);
  // The lift stops at 0.6, reached at an "_Emission" of 24, so a strong pulse still leaves some of
  // the surface's colour.
  const float lift = std::clamp(sharedMaterial->GetFloat("_Emission", 0) / 40.0f, 0.0f, 0.6f);
  if (lift > 0) c = engine::Color::Lerp(c, engine::Color(1, 1, 1, c.a), lift);
  return c;
}

engine::Vector2 MaterialRenderer::DrawnSize() const {
  const float scale = sharedMaterial ? std::max(0.0f, sharedMaterial->GetFloat("_Scale", 1)) : 1;
  const engine::Vector3 lossy = transform().lossyScale();
  // The field lies in x and z, so the object's z scale stretches the height.
  return {size.x * lossy.x * scale, size.y * lossy.z * scale};
}

void MaterialRenderer::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (!sharedMaterial) return;
  const float ppu = 1.0f / camera.WorldPerPixel();
  const engine::Vector2 worldSize = DrawnSize();
  const engine::Vector3 centre = camera.WorldToScreenPoint(transform().position());
  const engine::Rect r{centre.x - worldSize.x * ppu / 2, centre.y - worldSize.y * ppu / 2, worldSize.x * ppu,
                       worldSize.y * ppu};
  const engine::Color color = DrawnColor();
  const engine::Sprite* sprite = nullptr;
  if (!sharedMaterial->sprite.empty())
    if (engine::Engine* eng = engine::Engine::Instance()) sprite = eng->sprites().Find(sharedMaterial->sprite);
  if (sprite) {
    const engine::SpriteLevel level = sprite->LevelFor(r.width, r.height);
    list.Image(r, level.texture, level.uv, color);
  } else {
    list.FillRect(r, color);
  }
  DrawShine(list, r);
}

void MaterialRenderer::DrawShine(engine::DrawList& list, engine::Rect r) const {
  const float width = sharedMaterial->GetFloat("_Width", 0) / 100.0f * r.width;
  if (!sharedMaterial->HasFloat("_Percent") || width <= 0) return;
  // The centre may run half a width past either edge, which lets a sweep start and end off the
  // surface.
  const float centre = r.x + std::clamp(sharedMaterial->GetFloat("_Percent", 0), -0.5f, 1.5f) * r.width;
  // Half the sideways shift between the band's bottom and top edges. The angle is limited before
  // tan, which grows without bound near 90 degrees.
  const float lean = std::tan(std::clamp(sharedMaterial->GetFloat("_Angle", 0), -80.0f, 80.0f) * 3.14159265f / 180) *
                     r.height / 2;
  const engine::Color shine = sharedMaterial->GetColor("_ShineColor", engine::Color(1, 1, 1, 1));
  const engine::Color band = shine.WithAlpha(shine.a * 0.6f);
  const engine::Vector2 bl{centre - width / 2 - lean, r.y}, br{centre + width / 2 - lean, r.y};
  const engine::Vector2 tl{centre - width / 2 + lean, r.y + r.height}, tr{centre + width / 2 + lean, r.y + r.height};
  // The leaning corners can reach past the rectangle, so the clip cuts them off.
  list.PushClip(r);
  list.Triangle(bl, br, tr, band);
  list.Triangle(bl, tr, tl, band);
  list.PopClip();
}

}  // namespace trilane
