#pragma once
// TweenSequence: a handle on a sequence, a tween whose value is a timeline of other tweens and
// callbacks (see SequenceDriver for how the timeline plays). Build it in the frame it is made,
// before it starts: a sequence that has begun, or that has itself been placed in another
// sequence, no longer takes steps (logged and ignored). A tween placed in a sequence must be
// fresh (not begun, not in another sequence); from then on the sequence drives it — its own
// SetUpdate and Pause no longer matter, and endless loops are cut to one. Every Tween call works
// on a sequence too: loops, delay, time mode, callbacks, Kill.
#include <functional>

#include "platform/tween/Tween.h"

namespace tween {

class SequenceDriver;

class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  // At the end of the timeline.
  TweenSequence& Append(Tween step);
  // At the start of the step, interval or callback added last (alongside it).
  TweenSequence& Join(Tween step);
  // At `atSeconds` from the sequence's start; the timeline grows if the step ends beyond it.
  TweenSequence& Insert(double atSeconds, Tween step);
  // Lengthens the timeline by `seconds` of nothing.
  TweenSequence& AppendInterval(double seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(double atSeconds, std::function<void()> callback);

  // Seconds of one loop of the timeline (0 for a dead sequence).
  double length() const;

 private:
  friend class TweenManager;
  TweenSequence(TweenManager* manager, uint64_t id) : Tween(manager, id) {}
  // The sequence's record and timeline when it may still change, else null (logged).
  SequenceDriver* Editable(const char* what, TweenRecord** record) const;
  void Place(Tween step, double at, const char* what);
};

}  // namespace tween
