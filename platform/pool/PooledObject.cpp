/*
 * Makes the pool forget a copy that is being destroyed.
 */
#include "platform/pool/PooledObject.h"

#include "platform/pool/ObjectPool.h"

namespace pool {

void PooledObject::OnDestroy() {
  if (pool_) pool_->Forget(this);
  pool_ = nullptr;
}

}  // namespace pool
