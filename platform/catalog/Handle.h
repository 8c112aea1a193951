#pragma once
// Handles to catalogue operations. A handle is a cheap copyable reference; copies see the same
// operation. Everything a handle shows (status, percent, result, error) changes only inside
// AssetCatalog::Pump on the main thread, and callbacks run only there, so a handle needs no lock
// and a callback added right after the call that started the operation can never be missed.
//
// Lifetime: the catalogue holds the operation's result until AssetCatalog::Release; after that the
// handle is no longer valid and Result() is null, although a caller that copied the shared_ptr
// keeps the asset alive. A handle may outlive its catalogue; it then stays as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/catalog/LoadError.h"
#include "platform/catalog/Operation.h"

namespace catalog {

class OperationHandle {
 public:
  OperationHandle() = default;

  // Issued by a catalogue and not released yet.
  bool IsValid() const { return op_ && !op_->released; }
  // None for a handle that was never issued.
  LoadStatus Status() const { return op_ ? op_->status : LoadStatus::None; }
  bool IsDone() const { return Status() == LoadStatus::Succeeded || Status() == LoadStatus::Failed; }
  float PercentComplete() const { return op_ ? op_->percent : 0.0f; }
  LoadError Error() const { return op_ ? op_->error : LoadError{}; }
  std::string Address() const { return op_ ? op_->address : std::string(); }
  std::uint64_t Id() const { return op_ ? op_->id : 0; }

  // Called once when the operation ends, successfully or not. Adding one to an invalid handle
  // logs a warning and does nothing.
  void OnCompleted(std::function<void(const OperationHandle&)> callback) const;
  // Called once when the operation fails, before the completion callbacks.
  void OnFailed(std::function<void(const LoadError&)> callback) const;

  friend bool operator==(const OperationHandle& a, const OperationHandle& b) { return a.op_ == b.op_; }

 protected:
  explicit OperationHandle(std::shared_ptr<Operation> op) : op_(std::move(op)) {}
  bool CanAddCallback() const;
  // Called after adding a callback: an operation that has already completed runs it next Pump.
  void QueueIfDone() const;

  std::shared_ptr<Operation> op_;

  friend class AssetCatalog;
};

template <typename T>
class Handle : public OperationHandle {
 public:
  Handle() = default;

  // The asset once Status() is Succeeded; null before, on failure and after release.
  std::shared_ptr<T> Result() const {
    return IsValid() ? std::static_pointer_cast<T>(op_->result) : std::shared_ptr<T>();
  }

  void OnCompleted(std::function<void(const Handle<T>&)> callback) const {
    if (!CanAddCallback()) return;
    op_->completed.push_back(
        [callback = std::move(callback)](const std::shared_ptr<Operation>& op) { callback(Handle<T>(op)); });
    QueueIfDone();
  }

 private:
  explicit Handle(std::shared_ptr<Operation> op) : OperationHandle(std::move(op)) {}

  friend class AssetCatalog;
};

}  // namespace catalog
