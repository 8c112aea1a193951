#pragma once
// PooledObject: the pool's mark on every copy it builds. It ties the copy to its pool, tells
// whether the copy is out or put away, keeps the local transform the copy was built with, and
// tells the pool when the copy is destroyed by anyone (its OnDestroy runs before the object is
// freed), so the pool never keeps a pointer to a freed object. Game code does not add it.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace pool {

class ObjectPool;

class PooledObject final : public engine::Behaviour {
 public:
  enum class State { Spawned, Available };

  ObjectPool* pool() const { return pool_; }
  State state() const { return state_; }

  void OnDestroy() override;

 private:
  friend class ObjectPool;
  ObjectPool* pool_ = nullptr;  // null once the pool is gone or has let the copy go
  State state_ = State::Spawned;
  engine::Vector3 builtPosition;
  engine::Vector3 builtScale = engine::Vector3::one();
  float builtRotationZ = 0;
};

}  // namespace pool
