/*
 * Draws a hold from a small state block that its note changes: Reset starts a fresh look, ShowHeld
 * switches to the held one and ShowEnd leaves only the dimmed remains. Render reads that state
 * each frame and places everything from the object's own position, so moving the object moves the
 * whole hold.
 */
#include "game/play/NoteLongItem.h"

#include <algorithm>

#include "game/play/PlayPictures.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void NoteLongItem::Reset(float pathZ) {
  state = DataType{};
  state.pathZ = pathZ;
  isHidden = false;
}

void NoteLongItem::ShowHeld(float tapZ) {
  state.isTap = true;
  state.isClickNote = true;
  state.isBgNormal = false;
  state.isNormal = false;
  state.tapZ = tapZ;
}

void NoteLongItem::ShowEnd() {
  state.isNormal = false;
  state.isBgNormal = false;
  state.isTap = false;
  state.isClickNote = false;
  state.isEndNote = true;
}

void NoteLongItem::Head(engine::DrawList& list, engine::Rect r, float inset, engine::Color body, float alpha) const {
  const engine::Rect inner{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
  if (play_pictures::Stretched(list, picture, r, rim.WithAlpha(alpha))) {
    play_pictures::Stretched(list, picture, inner, body);
    return;
  }
  play_pictures::RimmedPill(list, r, inset, rim.WithAlpha(alpha), body);
}

void NoteLongItem::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (isHidden) return;
  engine::Vector3 head = transform().position();
  // NoteLongPress passes pathZ with deviationNumber already taken off, so the sum is the full
  // length: for a length of 6, 4.5 + 1.5 puts the end cap 6 above the head.
  float endZ = head.z + state.pathZ + deviationNumber;  // the end cap
  // The minimum stops the body from turning upside down once the end cap has dropped below the
  // finger.
  float fromZ = state.isTap ? std::min(state.tapZ, endZ) : head.z;
  float ppu = 1.0f / camera.WorldPerPixel();
  float w = width * ppu;
  engine::Vector3 a = camera.WorldToScreenPoint({head.x, head.y, fromZ});
  engine::Vector3 b = camera.WorldToScreenPoint({head.x, head.y, endZ});
  // A finished hold draws no head, only its body and end cap at 0.35 of their opacity.
  bool done = !state.isNormal && !state.isTap;  // completed or let go
  float alpha = done ? 0.35f : 1.0f;
  float bodyW = w * 0.62f;
  if (b.y > a.y)
    list.VerticalGradient({a.x - bodyW / 2, a.y, bodyW, b.y - a.y}, (state.isTap ? heldColor : bodyColor).WithAlpha(0.25f * alpha),
                          (state.isTap ? heldColor : bodyColor).WithAlpha((state.isTap ? 0.95f : 0.7f) * alpha));
  float hh = headHeight * ppu;
  if (state.isEndNote) {
    engine::Rect cap{b.x - w * 0.42f, b.y - hh * 0.35f, w * 0.84f, hh * 0.7f};
    Head(list, cap, 2, headColor.WithAlpha(alpha), alpha);
  }
  if (state.isNormal || state.isTap) {
    engine::Rect r{a.x - w / 2, a.y - hh / 2, w, hh};
    Head(list, r, 3, (state.isTap ? heldColor : headColor).WithAlpha(alpha), alpha);
  }
}

}  // namespace trilane
