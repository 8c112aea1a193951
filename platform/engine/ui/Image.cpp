/*
 * Turns an image's settings and its resolved frame into calls on the shared mesh builder, and
 * reports the picture's pixel size to the layout. Draw first rejects what cannot be seen, then
 * settles the texture and its region, and last takes a path: a nine-slice grid, the whole outline,
 * or an outline cut or swept for a fill. UseSprite copies a catalogue sprite into the public
 * fields and remembers its name; Draw looks that name up again to swap in a smaller size for the
 * one draw, without writing the fields back.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/UIMeshBuilder.h"

namespace engine {

namespace {
// The axis-aligned screen box of a frame's rectangle, rotation included.
Rect ScreenBounds(const RectFrame& f) {
  // Corners are scaled about the pivot first and rotated second, the order LocalToScreenPoint uses
  // too. With pivot (200, 100), rect {-50, -10, 100, 20}, scale 1 and 90 degrees the box is {190,
  // 50, 20, 100}.
  const Rect& r = f.rect;
  float a = f.rotation * Mathf::PI / 180.0f, c = std::cos(a), s = std::sin(a);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  for (Vector2 p : corners) {
    Vector2 q{p.x * f.scale.x, p.y * f.scale.y};
    Vector2 w{f.pivot.x + q.x * c - q.y * s, f.pivot.y + q.x * s + q.y * c};
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Angles run counter-clockwise from the right, which fits the negative sweep Draw passes for a
// clockwise fill. The last return is for a value outside the enum.
float RadialStartDegrees(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::Right: return 0;
    case Image::FillOrigin::Top: return 90;
    case Image::FillOrigin::Left: return 180;
    case Image::FillOrigin::Bottom: return 270;
  }
  return 270;
}
}  // namespace

Vector2 Image::RegionPixels(const TextureData& tex) const {
  // A negative uvRect size still gives a positive pixel size: a 256 by 128 texture with uvRect
  // width -0.5 and height 1 gives 128 by 128.
  return {static_cast<float>(tex.width) * std::fabs(uvRect.width), static_cast<float>(tex.height) * std::fabs(uvRect.height)};
}

bool Image::CalculateLayoutSizes(int axis, LayoutSizes& out) {
  Engine* e = Engine::Instance();
  const TextureData* tex = e && texture ? e->textures().Get(texture) : nullptr;
  // No engine, no texture and an id without data all end here, and LayoutUtility::GetSizes then
  // falls back to zero sizes.
  if (!tex) return false;
  Vector2 px = RegionPixels(*tex);
  out = {0, axis == 0 ? px.x : px.y, 0};
  return true;
}

bool Image::SetNativeSize() {
  Engine* e = Engine::Instance();
  const TextureData* tex = e && texture ? e->textures().Get(texture) : nullptr;
  RectTransform* rt = rectTransform();
  if (!tex || !rt) return false;
  rt->SetSizeDelta(RegionPixels(*tex));
  return true;
}

bool Image::UseSprite(const std::string& name) {
  Engine* e = Engine::Instance();
  const Sprite* sprite = e ? e->sprites().Find(name) : nullptr;
  if (!sprite) return false;
  texture = sprite->texture;
  uvRect = sprite->uv;
  border = {sprite->left, sprite->bottom, sprite->right, sprite->top};
  pixelsPerUnitMultiplier = sprite->pixelsPerUnit;
  // Only Simple is promoted, so a Filled image keeps its fill. A Sliced image stays Sliced even
  // for a picture without borders; Draw then takes the outline path because the border is zero.
  if (type == Type::Simple && sprite->sliced()) type = Type::Sliced;
  cornerRadius = 0;
  spriteName_ = name;
  return true;
}

void Image::Draw(UIDrawContext& ctx, const RectFrame& frame) {
  Color c = DrawColor(ctx.alpha);
  // Besides skipping invisible work, this keeps the later divisions by the rectangle's width and
  // height away from zero.
  if (c.a <= 0 || frame.rect.width <= 0 || frame.rect.height <= 0) return;
  Rect bounds = ScreenBounds(frame);
  // The intersection is used only for this test. The box encloses the rotated shape, so a rotated
  // image close to the clip may pass although none of it shows, but a visible one is not dropped.
  Rect visible = Rect::Intersect(bounds, ctx.clip);
  if (visible.width <= 0 || visible.height <= 0) return;

  const TextureData* tex = texture ? ctx.textures->Get(texture) : nullptr;
  // The flag limits the message to one per image, since Draw would otherwise log it again at each
  // call.
  if (texture && !tex && !warnedTexture_) {
    warnedTexture_ = true;
    Log::Warning(Format("Image {0}: texture {1} does not exist; drawn as plain colour", gameObject()->Path(), texture));
  }
  // From here tid may change to a smaller size's texture, while tex stays the full-size picture
  // that border and aspect are measured on.
  TextureId tid = tex ? texture : 0;
  Rect uv = uvRect;
  // A picture from the catalogue is drawn from its size nearest above the drawn one: the same
  // part of that size's region (each size is a region of an atlas texture).
  if (tid && !spriteName_.empty()) {
    Engine* e = Engine::Instance();
    const Sprite* sprite = e ? e->sprites().Find(spriteName_) : nullptr;
    // A texture assigned after UseSprite leaves the old name behind; comparing the ids keeps that
    // name from replacing the new texture. The size tests protect the divisions below.
    if (sprite && sprite->texture == texture && sprite->uv.width > 0 && sprite->uv.height > 0) {
      const float sx = std::fabs(frame.scale.x), sy = std::fabs(frame.scale.y);
      const bool sliced = type == Type::Sliced && sprite->sliced();
      // The part of the picture used, in fractions of it.
      const Rect part{(uvRect.x - sprite->uv.x) / sprite->uv.width, (uvRect.y - sprite->uv.y) / sprite->uv.height,
                      uvRect.width / sprite->uv.width, uvRect.height / sprite->uv.height};
      // Sliced: the corners set the scale (screen pixels per picture pixel); else the rectangle.
      const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
      // w and h are the screen pixels the whole picture would cover, even if just a part is shown:
      // half the picture on a width of 50 at scale 2 asks for 50 * 2 / 0.5 = 200. Sliced, a 96
      // pixel picture at 2 pixels per unit and scale 1.5 asks for 72.
      float w = sliced ? static_cast<float>(sprite->width) * sx / ppu : frame.rect.width * sx / std::max(1e-6f, std::fabs(part.width));
      float h = sliced ? static_cast<float>(sprite->height) * sy / ppu : frame.rect.height * sy / std::max(1e-6f, std::fabs(part.height));
      const SpriteLevel level = sprite->LevelFor(w, h);
      tid = level.texture;
      // At full size uv stays exactly uvRect. Otherwise the part is mapped into the level's
      // region: part x 0.5 in a region at 0.25 with width 0.125 gives 0.3125.
      if (level.texture != sprite->texture || level.width != sprite->width || level.height != sprite->height)
        uv = {level.uv.x + part.x * level.uv.width, level.uv.y + part.y * level.uv.height, part.width * level.uv.width,
              part.height * level.uv.height};
    }
  }

  if (type == Type::Sliced && tex &&
      (border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0)) {
    DrawSliced(ctx, frame, *tex, tid, uv, c);
    return;
  }

  Rect r = frame.rect;
  if (preserveAspect && tex) {
    Vector2 px = RegionPixels(*tex);
    if (px.x > 0 && px.y > 0) {
      float aspect = px.x / px.y;
      // The spare room is shared out by the pivot fraction, which is -x / width. A square picture
      // in a 200 by 100 rectangle with x = -100 becomes 100 wide and starts at -100 + 100 * 0.5 =
      // -50.
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * (-frame.rect.x / frame.rect.width);
        r.width = w;
      } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * (-frame.rect.y / frame.rect.height);
        r.height = h;
      }
    }
  }
  float radiusPx = cornerRadius * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  // About one segment per two screen pixels of radius: radius 12 at scale 2 is 24 pixels and gives
  // 12 segments.
  int segments = std::clamp(static_cast<int>(radiusPx / 2), 2, 16);
  UIMeshBuilder& mesh = *ctx.mesh;
  // The builder holds the outline from here on, so a cut has to come between this call and the
  // emit.
  mesh.BeginRect(r, cornerRadius, segments, r, uv);

  if (type != Type::Filled) {
    mesh.EmitOutline(*ctx.list, tid, c, frame);
    return;
  }
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  const bool nearEdge = fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Bottom;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // For x from -50 to 50 and amount 0.25, Left cuts at -25 and keeps what lies left of it,
      // Right cuts at 25 and keeps what lies right. A full amount needs no cut.
      if (amount < 1) mesh.ClipOutline(0, nearEdge ? r.x + r.width * amount : r.xMax() - r.width * amount, nearEdge);
      mesh.EmitOutline(*ctx.list, tid, c, frame);
      break;
    case FillMethod::Vertical:
      if (amount < 1) mesh.ClipOutline(1, nearEdge ? r.y + r.height * amount : r.yMax() - r.height * amount, nearEdge);
      mesh.EmitOutline(*ctx.list, tid, c, frame);
      break;
    case FillMethod::Radial360:
      if (amount >= 1)
        mesh.EmitOutline(*ctx.list, tid, c, frame);
      else
        mesh.EmitRadial(*ctx.list, tid, c, frame, r.center(), RadialStartDegrees(fillOrigin),
                        (fillClockwise ? -360.0f : 360.0f) * amount);
      break;
  }
}

// Border fractions come from tex, the full-size picture, and are applied to uv, the region in
// drawn. This works for a smaller size because the fractions do not depend on resolution.
void Image::DrawSliced(UIDrawContext& ctx, const RectFrame& frame, const TextureData& tex, TextureId drawn, Rect uv,
                       Color c) {
  const Rect& r = frame.rect;
  float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
  float bl = border.left / ppu, br = border.right / ppu, bb = border.bottom / ppu, bt = border.top / ppu;
  // Borders that do not fit shrink together, by the same factor across and up, so that a round
  // corner stays round (a pill lower than its picture keeps semicircular ends).
  float sx = std::min(1.0f, r.width / std::max(1e-6f, bl + br));
  float sy = std::min(1.0f, r.height / std::max(1e-6f, bb + bt));
  // Borders of 30 on all sides in a 200 by 40 rectangle give sx 1 and sy 40 / 60, so both become
  // 0.667 and each corner is drawn 20 by 20.
  sx = sy = std::min(sx, sy);
  const float xs[4] = {r.x, r.x + bl * sx, r.xMax() - br * sx, r.xMax()};
  const float ys[4] = {r.y, r.y + bb * sy, r.yMax() - bt * sy, r.yMax()};
  Vector2 px = RegionPixels(tex);
  // The shrink factor is left out here on purpose of the mapping: a shrunk corner still shows its
  // whole border art. A border of 16 in a 64 pixel region is the fraction 0.25.
  float fl = px.x > 0 ? border.left / px.x : 0, fr = px.x > 0 ? border.right / px.x : 0;
  float fb = px.y > 0 ? border.bottom / px.y : 0, ft = px.y > 0 ? border.top / px.y : 0;
  const float us[4] = {uv.x, uv.x + uv.width * fl, uv.x + uv.width * (1 - fr),
                       uv.x + uv.width};
  // v runs down from the top of the picture while ys run up.
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - fb), uv.y + uv.height * ft,
                       uv.y};
  ctx.mesh->EmitGrid(*ctx.list, drawn, c, frame, xs, ys, us, vs, fillCenter);
}

}  // namespace engine
