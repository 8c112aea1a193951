/*
 * Sets the local turn to minus the parent's: under a parent turned 30 degrees the object gets -30.
 */
#include "game/themes/LookAtCamera.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void LookAtCamera::LateUpdate() {
  if (!engine::Camera::main()) return;
  engine::Transform& t = transform();
  const engine::Transform* parent = t.parent();
  t.localRotationZ = parent ? -parent->rotationZ() : 0;
}

}  // namespace trilane
