#pragma once
// The look of a tap note: a head drawn at its object's world position (the theme's note picture,
// else a rounded one), in the normal state until it is hit (click-end state: the hit effect
// takes over and the head is gone).
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

class NoteShortItem : public engine::Renderer {
 public:
  engine::Color color = engine::Color::Hex(0x35e0ff, 1);
  engine::Color rim = engine::Color::Hex(0xe8fbff, 1);
  std::string picture;  // the head's picture; empty or not loaded: the rounded head
  float width = 1.7f;   // world units across the lane
  float height = 0.6f;  // world units along the lane
  bool isClick = false;
  bool isHidden = false;

  void Normal();
  void ClickEnd();
  void Hide();
  // Shows the click-end state when isShow, else the normal state.
  void UpdateData(bool isShow);

  void Render(engine::DrawList& list, const engine::Camera& camera) override;
};

}  // namespace trilane
