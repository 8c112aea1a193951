/*
 * Draws a tap note's head while neither of its two flags, clicked and hidden, is set. Normal and
 * ClickEnd each write both flags, so either one also undoes an earlier Hide.
 */
#include "game/play/NoteShortItem.h"

#include "game/play/PlayPictures.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void NoteShortItem::Normal() {
  isClick = false;
  isHidden = false;
}

void NoteShortItem::ClickEnd() {
  isClick = true;
  isHidden = false;
}

void NoteShortItem::Hide() { isHidden = true; }

void NoteShortItem::UpdateData(bool isShow) {
  if (isShow) ClickEnd();
  else Normal();
}

void NoteShortItem::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (isHidden || isClick) return;
  engine::Vector3 screen = camera.WorldToScreenPoint(transform().position());
  float ppu = 1.0f / camera.WorldPerPixel();
  float w = width * ppu, h = height * ppu;
  engine::Rect outer{screen.x - w / 2, screen.y - h / 2, w, h};
  // The inset is in pixels and does not scale with the note: an outer shape 100 wide gets a body
  // 94 wide.
  float inset = 3;
  engine::Rect inner{outer.x + inset, outer.y + inset, w - 2 * inset, h - 2 * inset};
  // The theme's picture: its rim, then its body in the note's colour.
  if (play_pictures::Stretched(list, picture, outer, rim)) {
    play_pictures::Stretched(list, picture, inner, color);
    return;
  }
  play_pictures::RimmedPill(list, outer, inset, rim, color);
  // Only the rounded fallback gets this highlight, 70% of the body's width with 15% left free on
  // each side.
  play_pictures::Pill(list, {inner.x + inner.width * 0.15f, inner.y + inner.height * 0.55f, inner.width * 0.7f,
                             inner.height * 0.22f},
                      rim.WithAlpha(0.55f));
}

}  // namespace trilane
