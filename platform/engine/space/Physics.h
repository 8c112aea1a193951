#pragma once
// Box colliders on named layers and ray casts against them. Layers are numbered 0..31 and named
// by the game at start-up (LayerMask::Define); a mask has bit n set for layer n.
#include <string>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/space/Camera.h"

namespace engine {

class BoxCollider : public Behaviour {
 public:
  Vector3 center;             // local, scaled with the object
  Vector3 size = Vector3::one();  // local, scaled with the object
  // World-space bounds, from the object's position and scale.
  void GetBounds(Vector3& min, Vector3& max) const;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;       // where the ray enters the box (the origin when it starts inside)
  float distance = 0;  // along the ray, world units
  Transform* transform() const;
};

class LayerMask {
 public:
  // The game's own layer names (e.g. "Pickable" at 8). Index 0 is "Default".
  static void Define(int layer, const std::string& name);
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static int GetMask(const std::vector<std::string>& names);
};

class Physics {
 public:
  // Every enabled collider on a layer of `layerMask` that the ray meets within `maxDistance`,
  // nearest first (ties in the order the colliders were enabled).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
};

}  // namespace engine
