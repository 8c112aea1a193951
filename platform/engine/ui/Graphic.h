#pragma once
// Graphic: the base of what a canvas draws for an object (images, texts). One graphic per
// object; a second one on the same object is not drawn. A graphic is drawn in the canvas's walk
// over its tree, after its parent and before its children, with its colour multiplied by the
// alphas of the canvas groups above it and by the state tint its widget sets (pressed, disabled,
// a toggle's mark switched off). With `raycastTarget` it catches touches over its rectangle,
// whatever its alpha.
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIBehaviour.h"
#include "platform/engine/ui/UIDrawContext.h"

namespace engine {

class Graphic : public UIBehaviour {
 public:
  Color color;
  bool raycastTarget = true;

  UIRole uiRole() const override { return UIRole::Graphic; }
  void Awake() override;

  // Draws into ctx.list in screen pixels; `frame` is this object's rectangle.
  virtual void Draw(UIDrawContext& ctx, const RectFrame& frame) = 0;
  // Whether a touch at `screen` lands on this graphic (its rectangle, with rotation).
  virtual bool HitTest(Vector2 screen, const RectFrame& frame) const;

  // Set by widgets, multiplied into the colour when drawing; game code sets `color`.
  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  void SetStateAlpha(float alpha) { stateAlpha_ = alpha; }
  float stateAlpha() const { return stateAlpha_; }

  RectTransform* rectTransform() const;
  // color × state tint × state alpha × the canvas groups' alpha.
  Color DrawColor(float groupAlpha) const;

 private:
  Color stateTint_;
  float stateAlpha_ = 1;
};

}  // namespace engine
