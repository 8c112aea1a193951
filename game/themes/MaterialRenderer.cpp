#include "game/themes/MaterialRenderer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

engine::Color MaterialRenderer::DrawnColor() const {
  if (!sharedMaterial) return {};
  engine::Color c = sharedMaterial->color;
  const float blend = std::clamp(sharedMaterial->GetFloat("_Blend", 0) / 40.0f, 0.0f, 1.0f);
  if (blend > 0) c = engine::Color::Lerp(c, sharedMaterial->GetColor("_BlendColor", c).WithAlpha(c.a), blend);
  const float lift = std::clamp(sharedMaterial->GetFloat("_Emission", 0) / 40.0f, 0.0f, 0.6f);
  if (lift > 0) c = engine::Color::Lerp(c, engine::Color(1, 1, 1, c.a), lift);
  return c;
}

engine::Vector2 MaterialRenderer::DrawnSize() const {
  const float scale = sharedMaterial ? std::max(0.0f, sharedMaterial->GetFloat("_Scale", 1)) : 1;
  const engine::Vector3 lossy = transform().lossyScale();
  return {size.x * lossy.x * scale, size.y * lossy.y * scale};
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
  if (!sprite) {
    list.FillRect(r, color);
    return;
  }
  const engine::SpriteLevel level = sprite->LevelFor(r.width, r.height);
  list.Image(r, level.texture, {0, 0, 1, 1}, color);
}

}  // namespace trilane
