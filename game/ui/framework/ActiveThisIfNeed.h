#pragma once
// ActiveThisIfNeed: shows a renderer only while its target sits exactly at its parent's origin
// (a pooled effect parked away from the play field is hidden). Each frame: a target at local
// (0, 0, 0) with the renderer off gets the renderer switched on at the end of the frame (once
// more checked there); a target elsewhere with the renderer on gets it switched off at once.
// Nothing happens while either is missing; both must outlive this behaviour (or be set back to
// null first).
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace trilane {

class ActiveThisIfNeed : public engine::Behaviour {
 public:
  engine::Transform* target = nullptr;
  engine::Renderer* render = nullptr;

  void Update() override;
  void OnDisable() override;

 private:
  bool AtOrigin() const;
  engine::SequenceId pendingOn_ = 0;
};

}  // namespace trilane
