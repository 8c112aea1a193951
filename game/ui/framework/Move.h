#pragma once
// Move: drifts its object in a straight line, `speed` world units per second (scaled time) along
// `dir` (any length; a zero direction stands still). ResetPos puts it back where it was when it
// started.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace trilane {

class Move : public engine::Behaviour {
 public:
  engine::Vector3 dir;
  float speed = 0;

  void Start() override;
  void Update() override;
  void ResetPos();

 private:
  engine::Vector3 startPos_;
};

}  // namespace trilane
