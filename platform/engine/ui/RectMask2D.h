#pragma once
// RectMask2D: what lies below this object is drawn only inside this object's rectangle, and
// touches outside the rectangle do not reach it. The object's own graphic is not clipped.
// Rotation is not taken into account: the clip is the axis-aligned screen rectangle.
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {
 public:
  UIRole uiRole() const override { return UIRole::Mask; }
};

}  // namespace engine
