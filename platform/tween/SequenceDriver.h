#pragma once
// The timeline of a sequence: nested tweens and callbacks placed at times (seconds from the
// sequence's start). Playing forward from one position to the next, the steps are visited in
// order of their start (steps placed at the same time in the order they were added): each step
// whose span meets the stretch just played is put at its own local time, and each callback whose
// time lies in it runs. So a step that ends where the next begins completes (end value,
// OnComplete) before the next one starts, even when one frame covers both. A nested tween reads
// its start values when the sequence reaches it, not when the sequence starts, so consecutive
// moves of one object chain.
//
// Playing backwards (yoyo loops) visits the steps in reverse and sets their values only; no
// callback runs backwards. A restarting loop rewinds the steps to their start poses, last step
// first, and plays them again; OnStart of a step runs only the first time.
#include <functional>
#include <vector>

#include "platform/tween/TweenDriver.h"

namespace tween {

class SequenceDriver final : public TweenDriver {
 public:
  explicit SequenceDriver(TweenRecord* owner) : owner_(owner) {}

  // Length of the timeline: the end of its last step or interval.
  double length() const { return length_; }
  // Where Join places the next step: the start of the step, interval or callback added last.
  double lastStart() const { return lastStart_; }

  void AddTween(double at, TweenRecord* step);
  void AddCallback(double at, std::function<void()> callback);
  void AddInterval(double seconds);

  void Begin() override {}
  void Apply(float eased, bool fire) override;
  void NewLoop(LoopType type, bool forward) override;
  void Rewind() override;
  void CollectChildren(std::vector<TweenRecord*>& out) const override;

 private:
  struct Entry {
    double at = 0;
    TweenRecord* step = nullptr;  // owned by the manager; freed only together with the sequence
    std::function<void()> callback;
  };
  void Insert(Entry entry);

  TweenRecord* owner_;
  std::vector<Entry> entries_;  // by `at`, then in the order added
  double length_ = 0;
  double lastStart_ = 0;
  double lastPos_ = -1;  // position last applied; -1 before the first
};

}  // namespace tween
