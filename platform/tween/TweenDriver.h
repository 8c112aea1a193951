#pragma once
// What a tween changes. A driver is told the eased share of the change (0 = start pose, 1 = end
// pose, beyond 0..1 while an overshooting curve runs) and sets the values; the tween around it
// owns the timing. ValueDriver covers every "from a start value to an end value through a setter"
// tween; the sequence timeline is the other driver.
#include <functional>
#include <vector>

#include "platform/engine/core/Math.h"

namespace tween {

class TweenRecord;
enum class LoopType;

class TweenDriver {
 public:
  TweenDriver() = default;
  TweenDriver(const TweenDriver&) = delete;
  TweenDriver& operator=(const TweenDriver&) = delete;
  virtual ~TweenDriver() = default;

  // Once, when the tween leaves its delay: the moment start values are read.
  virtual void Begin() = 0;
  // Sets the pose for `eased`. Exactly 0 and exactly 1 set the start and end values themselves,
  // not a computed blend, so a finished tween is bit-exact. `fire` is false while a sequence plays
  // backwards (yoyo): nested callbacks stay quiet then.
  virtual void Apply(float eased, bool fire) = 0;
  // A loop of the tween begins; `forward` tells the direction it will play in.
  virtual void NewLoop(LoopType type, bool forward) {}
  // Back to the start pose, ready to play again (a restarting sequence rewinds its steps).
  virtual void Rewind() { Apply(0, false); }
  // Tweens nested in this one (a sequence's steps).
  virtual void CollectChildren(std::vector<TweenRecord*>& out) const {}
};

inline float Blend(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vector2 Blend(engine::Vector2 a, engine::Vector2 b, float t) { return a + (b - a) * t; }
inline engine::Vector3 Blend(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
inline engine::Color Blend(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }

// From a start value to `to`. With a getter the start is read when the tween begins (after its
// delay), so a tween created ahead of time starts from wherever the value then is; without one
// the start is the fixed `from`.
template <typename T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T from, T to)
      : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to) {}

  void Begin() override {
    if (getter_) from_ = getter_();
  }
  void Apply(float eased, bool fire) override {
    if (eased == 1)
      setter_(to_);
    else if (eased == 0)
      setter_(from_);
    else
      setter_(Blend(from_, to_, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_;
  T to_;
};

}  // namespace tween
