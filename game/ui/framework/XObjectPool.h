#pragma once
// XObjectPool<T>: a first-in first-out store of spare T objects, on the pools' waiting line
// (pool::SpareQueue). The pool owns the objects that wait in it; GetObject hands one over (the
// caller owns it until it recycles it). `min` objects always stay in reserve: only when more than
// `min` wait is the oldest handed out, otherwise a new T is made. Objects that implement
// IObjectOperateListener are told of both moves, after the pool's own callbacks. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/pool/SpareQueue.h"

namespace trilane {

class IObjectOperateListener;

// The type-free face of every pool, for the registry (XBCObjectPool).
class XObjectPoolBase {
 public:
  virtual ~XObjectPoolBase() = default;
};

template <typename T>
class XObjectPool : public XObjectPoolBase {
 public:
  using Callback = std::function<void(T&)>;

  pool::SpareQueue<std::unique_ptr<T>> pool{2};
  Callback onRecyleEvent;
  Callback onGetEvent;
  int& min = pool.reserve;  // the line's reserve, under the pool's own name

  XObjectPool() = default;
  XObjectPool(const XObjectPool&) = delete;
  XObjectPool& operator=(const XObjectPool&) = delete;

  bool HasNext() const { return pool.HasSpare(); }

  std::unique_ptr<T> GetObject() {
    std::unique_ptr<T> obj;
    if (std::optional<std::unique_ptr<T>> spare = pool.TakeOldest())
      obj = std::move(*spare);
    else
      obj = std::make_unique<T>();
    if (onGetEvent) onGetEvent(*obj);
    if (IObjectOperateListener* l = Listener(*obj)) l->OnObjectGet();
    return obj;
  }

  // Takes the object back; an empty pointer is refused with a log line.
  void RecycleObject(std::unique_ptr<T> obj) {
    if (!obj) {
      engine::Log::Warning("XObjectPool: RecycleObject without an object");
      return;
    }
    T& o = *obj;
    pool.push(std::move(obj));
    if (onRecyleEvent) onRecyleEvent(o);
    if (IObjectOperateListener* l = Listener(o)) l->OnObjectRecycle();
  }

  void SetOnRecycleEvent(Callback callback) { onRecyleEvent = std::move(callback); }
  void SetOnGetEvent(Callback callback) { onGetEvent = std::move(callback); }

 private:
  static IObjectOperateListener* Listener(T& o) {
    if constexpr (std::is_base_of_v<IObjectOperateListener, T>)
      return &o;
    else if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<IObjectOperateListener*>(&o);
    else
      return nullptr;
  }
};

}  // namespace trilane
