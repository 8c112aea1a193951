#include "platform/engine/core/Transform.h"

#include "platform/engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition;
  return p->position() + Vector3::Scale(p->lossyScale(), localPosition);
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vector3 s = p->lossyScale();
  Vector3 d = world - p->position();
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

float Transform::rotationZ() const {
  const Transform* p = parent();
  return p ? p->rotationZ() + localRotationZ : localRotationZ;
}

}  // namespace engine
