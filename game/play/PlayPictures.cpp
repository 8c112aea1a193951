#include "game/play/PlayPictures.h"

#include <algorithm>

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

void RimmedPill(engine::DrawList& list, engine::Rect outer, float inset, engine::Color rim, engine::Color body) {
  const engine::Rect inner{outer.x + inset, outer.y + inset, outer.width - 2 * inset, outer.height - 2 * inset};
  const engine::Sprite* s = Find(kNote);
  // The body's straight middle starts where the rim's round end stops only for a stadium whose
  // ends are half its height, drawn at least as wide as it is high.
  const bool hidden = s && s->height > 0 && rim.a >= 1 && body.a >= 1 && inset > 0 && inner.height > 0 &&
                      outer.width >= outer.height && s->left * 2 == static_cast<float>(s->height) &&
                      s->right * 2 == static_cast<float>(s->height) && s->top == 0 && s->bottom == 0;
  if (!hidden) {
    Pill(list, outer, rim);
    Pill(list, inner, body);
    return;
  }
  const engine::SpriteLevel level =
      s->LevelFor(outer.height * static_cast<float>(s->width) / static_cast<float>(s->height), outer.height);
  const float k = static_cast<float>(level.height) / static_cast<float>(s->height);
  const float tw = static_cast<float>(level.width);
  // As the sliced stadium is cut: two round ends, each half the height, and the middle between.
  const float cap = outer.height / 2;
  const float uCapL = s->left * k / tw, uCapR = 1 - s->right * k / tw;
  const engine::Rect& uv = level.uv;
  auto columnUv = [&uv](float from, float to) { return engine::Rect{uv.x + uv.width * from, uv.y, uv.width * (to - from), uv.height}; };
  list.Image({outer.x, outer.y, cap, outer.height}, level.texture, columnUv(0, uCapL), rim);
  list.Image({outer.xMax() - cap, outer.y, cap, outer.height}, level.texture, columnUv(uCapR, 1), rim);
  // The middle only along its top and bottom edges, deep enough to lie under the body's soft edge.
  const float edge = std::min(outer.height / 2, inset + 2);
  const float midX = outer.x + cap, midW = outer.width - 2 * cap;
  const engine::Rect mid = columnUv(uCapL, uCapR);
  const float vEdge = mid.height * edge / outer.height;
  if (midW > 0) {
    list.Image({midX, outer.y, midW, edge}, level.texture, {mid.x, mid.yMax() - vEdge, mid.width, vEdge}, rim);
    list.Image({midX, outer.yMax() - edge, midW, edge}, level.texture, {mid.x, mid.y, mid.width, vEdge}, rim);
  }
  Pill(list, inner, body);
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
