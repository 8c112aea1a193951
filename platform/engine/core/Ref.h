#pragma once
// Ref<T>: a handle on a GameObject or a Behaviour that knows when its object is gone, for code
// that runs on a later frame (an advert's answer, a catalogue load, a tween's completion) and
// must not reach an object that has been destroyed or unloaded with its scene meanwhile.
//
// Gone means: Destroy() was called on the object (or on one of its ancestors; for a behaviour,
// on its object, or the behaviour itself was destroyed at the end of a frame), its scene was
// unloaded, or it has been freed. A handle is checked by a generation, so an object made later
// in the same memory or the same slot is never taken for the old one. Get() is a table look-up
// and a flag test; a handle is two words and a pointer, copied freely.
//
// Main thread only. A handle to a live object does not keep it alive.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LiveSlot.h"

namespace engine {

template <typename T>
class Ref {
  static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Behaviour, T>,
                "Ref<T> holds a GameObject or a Behaviour");

 public:
  Ref() = default;
  // A handle on `object`; null gives an empty handle (Get() is null).
  explicit Ref(T* object) : object_(object), id_(object ? object->liveId() : LiveSlot::Id{}) {}

  // The object while it lives, else null.
  T* Get() const {
    if (!LiveSlot::Holds(id_)) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      return object_->isDestroyed() ? nullptr : object_;
    } else {
      const GameObject* owner = object_->gameObject();
      return object_->isDestroyed() || !owner || owner->isDestroyed() ? nullptr : object_;
    }
  }
  bool IsGone() const { return Get() == nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  // A callback that hands the object to `call` if it still lives when the callback runs, and
  // does nothing once it is gone.
  template <typename F>
  std::function<void()> Bind(F call) const {
    return [self = *this, call = std::move(call)] {
      if (T* object = self.Get()) call(*object);
    };
  }

 private:
  T* object_ = nullptr;
  LiveSlot::Id id_;
};

// A handle on `object`, its type deduced.
template <typename T>
Ref<T> RefTo(T* object) {
  return Ref<T>(object);
}

}  // namespace engine
