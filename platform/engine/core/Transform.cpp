#include "platform/engine/core/Transform.h"

#include "platform/engine/core/GameObject.h"

namespace engine {
namespace {

// Deeper than any scene the game builds; a deeper chain is composed by recursion instead.
constexpr int kChainCap = 64;
using Chain = const Transform* [kChainCap];

// `t` and its ancestors, root last; 0 when there are more than kChainCap of them.
int Ancestry(const Transform* t, Chain& chain) {
  int n = 0;
  for (; t; t = t->parent()) {
    if (n == kChainCap) return 0;
    chain[n++] = t;
  }
  return n;
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

// World values compose from the root down, each step the parent's world values with the child's
// local ones. Done in one walk here, with the same sums and products in the same order as the
// step-by-step definition, so the results are the same to the bit.
void Transform::World(Vector3& position, Vector3& scale) const {
  Chain chain;
  int n = Ancestry(this, chain);
  if (n == 0) {
    const Transform* p = parent();
    if (!p) {
      position = localPosition;
      scale = localScale;
      return;
    }
    p->World(position, scale);
    position = position + Vector3::Scale(scale, localPosition);
    scale = Vector3::Scale(scale, localScale);
    return;
  }
  --n;
  position = chain[n]->localPosition;
  scale = chain[n]->localScale;
  while (n-- > 0) {
    position = position + Vector3::Scale(scale, chain[n]->localPosition);
    scale = Vector3::Scale(scale, chain[n]->localScale);
  }
}

Vector3 Transform::position() const {
  Vector3 pos, scale;
  World(pos, scale);
  return pos;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vector3 pos, s;
  p->World(pos, s);
  Vector3 d = world - pos;
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vector3 Transform::lossyScale() const {
  Vector3 pos, scale;
  World(pos, scale);
  return scale;
}

float Transform::rotationZ() const {
  Chain chain;
  int n = Ancestry(this, chain);
  if (n == 0) return parent()->rotationZ() + localRotationZ;
  float r = chain[--n]->localRotationZ;
  while (n-- > 0) r = r + chain[n]->localRotationZ;
  return r;
}

}  // namespace engine
