#pragma once
// The state of one tween, owned by the TweenManager. Game code reaches it only through a Tween
// handle; the manager, the handles and the sequence timeline work on it directly.
//
// Timing: a tween's local time t runs from 0 (creation, or its place in a sequence). It waits out
// `delay`, then plays `loops` loops of `duration` seconds each; its span is delay + duration ×
// loops (endless for loops = -1). Evaluate(t) puts the tween in the state it has at t.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/core/Sequence.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDriver.h"

namespace engine {
class GameObject;
}

namespace tween {

class TweenRecord {
 public:
  TweenRecord(uint64_t id, std::unique_ptr<TweenDriver> driver, double duration, Ease ease);
  TweenRecord(const TweenRecord&) = delete;
  TweenRecord& operator=(const TweenRecord&) = delete;

  double Span() const;
  // Puts the tween at local time t, moving on from where it was: begins it (start values,
  // OnStart) when t first leaves the delay, finishes it (exact end value, OnComplete) when t
  // reaches the span. `fire` false (a sequence playing backwards) sets values without callbacks.
  // A tween whose linked object is gone is killed instead of evaluated.
  void Evaluate(double t, bool fire);
  // Jumps to the end as Kill(complete) does; endless tweens stop on their end value.
  void Finish();
  // Back to the start pose and not complete, keeping the start values read at the beginning.
  void Rewind();
  // Dead for good, with every tween nested in it. Values stay where they are.
  void MarkKilled();
  bool LinkGone() const;

  const uint64_t id;
  std::unique_ptr<TweenDriver> driver;
  TweenRecord* parent = nullptr;  // the sequence this tween is a step of

  double delay = 0;
  double duration = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease;
  EaseFunction customEase;  // used instead of `ease` when set
  engine::TimeMode timeMode = engine::TimeMode::Scaled;

  const void* target = nullptr;
  std::variant<std::monostate, std::string, int> tag;
  engine::GameObject* link = nullptr;  // cleared by the link's OnDestroy before the object is freed
  LinkMode linkMode = LinkMode::KillOnDestroy;

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  int createdFrame = 0;
  double elapsed = 0;  // top-level tweens: local time, advanced by the manager
  bool paused = false;
  bool begun = false;
  bool completed = false;
  bool killed = false;
  bool doomed = false;  // the manager's mark while freeing dead records

 private:
  float Eased(float u) const;
  // Runs a callback slot; the function is moved out while it runs so that it may kill this tween
  // or replace the slot, and put back afterwards unless it was replaced. How often each callback
  // runs is the business of the flags (begun, completed), not of the slot.
  void Call(std::function<void()>& slot);
  void BeginIfNeeded(bool fire);

  int lastLoop_ = -1;
};

}  // namespace tween
