#pragma once
// XObjectPool<T>: a first-in first-out store of spare T objects. The pool owns the objects that
// wait in it; GetObject hands one over (the caller owns it until it recycles it). `min` objects
// always stay in reserve: only when more than `min` wait is the oldest handed out, otherwise a
// new T is made. Objects that implement IObjectOperateListener are told of both moves, after the
// pool's own callbacks. Main thread only.
#include <functional>
#include <memory>
#include <queue>
#include <type_traits>

#include "platform/engine/Log.h"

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

  std::queue<std::unique_ptr<T>> pool;
  Callback onRecyleEvent;
  Callback onGetEvent;
  int min = 2;

  bool HasNext() const { return static_cast<int>(pool.size()) > min; }

  std::unique_ptr<T> GetObject() {
    std::unique_ptr<T> obj;
    if (HasNext()) {
      obj = std::move(pool.front());
      pool.pop();
    } else {
      obj = std::make_unique<T>();
    }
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
