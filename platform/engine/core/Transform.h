#pragma once
// Position, scale and a rotation about the view axis of one object, relative to its parent.
// World values compose through the parents: world position = parent's world position + parent's
// world scale × local position. Rotation is carried for drawing (a turned sprite or UI element)
// and is not composed into child positions; nothing in the game rotates a parent of positioned
// children.
#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  Vector3 localScale = Vector3::one();
  float localRotationZ = 0;  // degrees, counter-clockwise

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;
  float rotationZ() const;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  void Translate(Vector3 delta) { localPosition += delta; }

 private:
  // World position and scale together, in one walk up the parents.
  void World(Vector3& position, Vector3& scale) const;

  GameObject* owner_;
};

}  // namespace engine
