/*
 * Supplies what canvas graphics share: a rectangle hit test and the final draw colour.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

void Graphic::Awake() {
  RectTransform::Require(gameObject());
  // A graphic already marked destroyed is ignored, so adding its replacement does not warn.
  for (auto& c : gameObject()->components())
    if (c.get() != this && !c->isDestroyed() && dynamic_cast<Graphic*>(c.get())) {
      Log::Warning(Format("{0}: a second graphic on one object is not drawn", gameObject()->Path()));
      break;
    }
}

bool Graphic::HitTest(Vector2 screen, const RectFrame& frame) const {
  return RectTransform::FrameContains(frame, screen);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color * stateTint_;
  // State alpha 0.5 under group alpha 0.5 leaves a quarter of the tinted colour's alpha.
  c.a *= stateAlpha_ * groupAlpha;
  return c;
}

}  // namespace engine
