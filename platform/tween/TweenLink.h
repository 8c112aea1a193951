#pragma once
// TweenLink: the marker the TweenManager adds to an object that tweens are linked to. Its
// OnDestroy (which runs before the object is freed) tells the manager to kill those tweens, so
// that none of them touches the object afterwards. Removing the component has the same effect.
// Game code does not add it itself.
#include "platform/engine/core/Behaviour.h"

namespace tween {

class TweenLink final : public engine::Behaviour {
 public:
  void OnDestroy() override;
};

}  // namespace tween
