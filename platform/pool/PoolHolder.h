#pragma once
// PoolHolder: the mark a pool puts on the object its put-away copies hang under, so that the pool
// learns when that object is destroyed (the copies under it go with it) and stops using it.
#include "platform/engine/core/Behaviour.h"

namespace pool {

class ObjectPool;

class PoolHolder final : public engine::Behaviour {
 public:
  void OnDestroy() override;

 private:
  friend class ObjectPool;
  ObjectPool* pool_ = nullptr;
};

}  // namespace pool
