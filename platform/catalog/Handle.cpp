/*
 * Adds callbacks to an operation's lists. An operation that has already ended is also entered in
 * the shared late map, since its normal delivery is over.
 */
#include "platform/catalog/Handle.h"

#include "platform/engine/Log.h"

namespace catalog {

bool OperationHandle::CanAddCallback() const {
  if (!op_) {
    engine::Log::Warning("Catalog: callback added to a handle that was never issued; ignored");
    return false;
  }
  if (op_->released) {
    engine::Log::Warningf("Catalog: callback added to released handle {0} (\"{1}\"); ignored", op_->id, op_->address);
    return false;
  }
  return true;
}

void OperationHandle::QueueIfDone() const {
  if (!IsDone()) return;
  // Keyed by id, so several callbacks added late make one entry. Once the map's owner is gone,
  // lock gives null and nothing is queued.
  if (std::shared_ptr<LateCallbacks> late = op_->late.lock()) (*late)[op_->id] = op_;
}

void OperationHandle::OnCompleted(std::function<void(const OperationHandle&)> callback) const {
  if (!CanAddCallback()) return;
  op_->completed.push_back(
      [callback = std::move(callback)](const std::shared_ptr<Operation>& op) { callback(OperationHandle(op)); });
  QueueIfDone();
}

void OperationHandle::OnFailed(std::function<void(const LoadError&)> callback) const {
  if (!CanAddCallback()) return;
  op_->failed.push_back(std::move(callback));
  QueueIfDone();
}

}  // namespace catalog
