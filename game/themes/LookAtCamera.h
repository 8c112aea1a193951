#pragma once
// A billboard: just before it is drawn the object turns to face the main camera with the world's
// up as its up. The play camera looks straight down its view axis and objects turn only about
// that axis, so facing it means cancelling every turn of the object's parents: the object stays
// upright on screen however its parents turn. Without a main camera it is left as it is.
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class LookAtCamera : public engine::Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace trilane
