#include "game/play/PlayPictures.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/SpriteCatalog.h"

namespace trilane::play_pictures {

namespace {
const engine::Sprite* Find(const std::string& name) {
  engine::Engine* e = engine::Engine::Instance();
  return e ? e->sprites().Find(name) : nullptr;
}
}  // namespace

void Pill(engine::DrawList& list, engine::Rect r, engine::Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  const engine::Sprite* s = Find(kNote);
  if (!s || s->height <= 0) {
    list.FillRoundedRect(r, r.height / 2, color);
    return;
  }
  // The level's border is the picture's, scaled with it.
  engine::SpriteLevel level = s->LevelFor(r.height * static_cast<float>(s->width) / static_cast<float>(s->height), r.height);
  float k = static_cast<float>(level.height) / static_cast<float>(s->height);
  list.ImageSlicedScaled(r, level.texture, level.uv, level.width, level.height, s->left * k, s->bottom * k, s->right * k,
                         s->top * k, r.height / static_cast<float>(level.height), color);
}

bool Disc(engine::DrawList& list, const char* name, engine::Vector2 centre, float diameter, engine::Color tint) {
  const engine::Sprite* s = Find(name);
  if (!s) return false;
  const engine::SpriteLevel level = s->LevelFor(diameter, diameter);
  list.Image({centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, level.texture, level.uv, tint);
  return true;
}

bool Stretched(engine::DrawList& list, const std::string& name, engine::Rect r, engine::Color tint) {
  if (name.empty() || r.width <= 0 || r.height <= 0) return false;
  const engine::Sprite* s = Find(name);
  if (!s) return false;
  const engine::SpriteLevel level = s->LevelFor(r.width, r.height);
  list.Image(r, level.texture, level.uv, tint);
  return true;
}

}  // namespace trilane::play_pictures
