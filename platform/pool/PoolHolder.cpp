/*
 * Tells the pool its holder object is gone, then drops the link.
 */
#include "platform/pool/PoolHolder.h"

#include "platform/pool/ObjectPool.h"

namespace pool {

void PoolHolder::OnDestroy() {
  if (pool_) pool_->HolderDestroyed();
  pool_ = nullptr;
}

}  // namespace pool
