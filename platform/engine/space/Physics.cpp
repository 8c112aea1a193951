/*
 * Casts rays against the engine's box colliders and maps layer names to numbers and masks.
 * RaycastAll filters colliders by state and layer, takes each one's world box from GetBounds,
 * tests it with IntersectBox and sorts the hits by distance.
 */
#include "platform/engine/space/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

// Uses position and scale but no rotation, so the box stays aligned with the world axes.
void BoxCollider::GetBounds(Vector3& min, Vector3& max) const {
  Vector3 s = transform().lossyScale();
  Vector3 c = transform().position() + Vector3::Scale(s, center);
  Vector3 half = Vector3::Scale(s, size) * 0.5f;
  // A negative scale would swap min and max, which the slab test needs in order.
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  min = c - half;
  max = c + half;
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void LayerMask::Define(int layer, const std::string& name) {
  if (Engine* e = Engine::Instance()) {
    if (layer < 0 || layer > 31) {
      Log::Error(Format("Layer {0} is outside 0..31", layer));
      return;
    }
    e->layerNames()[static_cast<size_t>(layer)] = name;
  }
}

int LayerMask::NameToLayer(const std::string& name) {
  Engine* e = Engine::Instance();
  if (!e || name.empty()) return -1;
  for (size_t i = 0; i < e->layerNames().size(); ++i)
    if (e->layerNames()[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  Engine* e = Engine::Instance();
  if (!e || layer < 0 || layer > 31) return {};
  return e->layerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (auto& n : names) {
    int l = NameToLayer(n);
    // Unknown names add nothing; layers 3 and 5 give 8 + 32 = 40.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

namespace {
// Slab test: the distance along the ray at which it enters the box, if it does within maxDist.
bool IntersectBox(const Ray& ray, Vector3 min, Vector3 max, float maxDist, float& tHit) {
  // t0..t1 is the stretch of ray inside all slabs so far. From y = 10 straight down onto a box
  // from 0 to 2, y gives 8..10, so the hit is at 8; with maxDist 5 it misses. A ray starting
  // inside hits at 0.
  float t0 = 0, t1 = maxDist;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {min.x, min.y, min.z};
  const float hi[3] = {max.x, max.y, max.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a slab is inside it everywhere or nowhere, and dividing by d would be
    // meaningless.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  tHit = t0;
  return true;
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  Engine* e = Engine::Instance();
  if (!e) return hits;
  // Unit length makes t a distance in world units, comparable with maxDistance.
  Vector3 dir = ray.direction.normalized();
  Ray r{ray.origin, dir};
  for (BoxCollider* c : e->colliders()) {
    if (!c->isActiveAndEnabled()) continue;
    int layer = c->gameObject()->layer;
    if (!(layerMask & (1 << layer))) continue;
    Vector3 min, max;
    c->GetBounds(min, max);
    float t;
    if (IntersectBox(r, min, max, maxDistance, t)) hits.push_back({c, r.GetPoint(t), t});
  }
  // Hits at equal distance keep the engine's collider order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
