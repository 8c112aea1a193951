/*
 * Builds a sequence's timeline for as long as it may still change. Append, Join and Insert differ
 * in the start time they pass to Place, which checks the sequence through Editable, then the step,
 * and hands the step to the SequenceDriver. Each change ends by copying the timeline's length into
 * the record's duration, and the two must stay equal. A refused step leaves the timeline as it
 * was.
 */
#include "platform/tween/TweenSequence.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/tween/SequenceDriver.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRecord.h"

namespace tween {

// Writes `record` on success alone, so callers test the returned driver first. A sequence inside
// another is closed because an edit refreshes its own duration, not its parent's.
SequenceDriver* TweenSequence::Editable(const char* what, TweenRecord** record) const {
  TweenRecord* r = Record(what);
  if (!r) return nullptr;
  if (r->begun || r->parent) {
    engine::Log::Warningf("Sequence {0}: {1} after it has begun or joined another sequence is ignored", id_, what);
    return nullptr;
  }
  *record = r;
  // The cast is unchecked: it relies on the handle's record having been made with a
  // SequenceDriver.
  return static_cast<SequenceDriver*>(r->driver.get());
}

void TweenSequence::Place(Tween step, double at, const char* what) {
  TweenRecord* seq = nullptr;
  SequenceDriver* timeline = Editable(what, &seq);
  if (!timeline) return;
  TweenRecord* s = step.Record("");
  if (!s || step.manager_ != manager_) {
    engine::Log::Warningf("Sequence {0}: {1} of a tween that is not running is ignored", id_, what);
    return;
  }
  if (s->parent || s->begun) {
    engine::Log::Warningf("Sequence {0}: {1} of tween {2}, which has begun or is in a sequence, is ignored", id_,
                          what, s->id);
    return;
  }
  // A sequence placed in itself would become its own parent, and a walk up the chain would not
  // end. Editable has refused a sequence with a parent, so this walk stops after seq.
  for (TweenRecord* p = seq; p; p = p->parent)
    if (p == s) {
      engine::Log::Warningf("Sequence {0}: {1} of itself is ignored", id_, what);
      return;
    }
  // NaN < 0 is false, so isfinite is what catches NaN.
  if (!std::isfinite(at) || at < 0) {
    engine::Log::Warningf("Sequence {0}: {1} at {2} s; placed at 0", id_, what, at);
    at = 0;
  }
  // An endless step has no finite span, so the cut comes before AddTween.
  if (s->loops < 0) {
    engine::Log::Warningf("Sequence {0}: tween {1} loops for ever; in a sequence it plays once", id_, s->id);
    s->loops = 1;
  }
  s->parent = seq;
  s->paused = false;
  timeline->AddTween(at, s);
  seq->duration = timeline->length();
}

TweenSequence& TweenSequence::Append(Tween step) {
  TweenRecord* r = Record("");
  // A dead sequence gives 0 here, and Place then refuses it.
  double at = r ? static_cast<SequenceDriver*>(r->driver.get())->length() : 0;
  Place(step, at, "Append");
  return *this;
}

TweenSequence& TweenSequence::Join(Tween step) {
  TweenRecord* r = Record("");
  // After a 1 s step is appended to a 2 s timeline, lastStart() is 2, so the joined step starts at
  // 2 as well.
  double at = r ? static_cast<SequenceDriver*>(r->driver.get())->lastStart() : 0;
  Place(step, at, "Join");
  return *this;
}

TweenSequence& TweenSequence::Insert(double atSeconds, Tween step) {
  Place(step, atSeconds, "Insert");
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
  TweenRecord* seq = nullptr;
  SequenceDriver* timeline = Editable("AppendInterval", &seq);
  if (!timeline) return *this;
  if (!std::isfinite(seconds) || seconds < 0) {
    engine::Log::Warningf("Sequence {0}: an interval of {1} s is ignored", id_, seconds);
    return *this;
  }
  timeline->AddInterval(seconds);
  seq->duration = timeline->length();
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  TweenRecord* seq = nullptr;
  SequenceDriver* timeline = Editable("AppendCallback", &seq);
  if (!timeline) return *this;
  timeline->AddCallback(timeline->length(), std::move(callback));
  seq->duration = timeline->length();
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(double atSeconds, std::function<void()> callback) {
  TweenRecord* seq = nullptr;
  SequenceDriver* timeline = Editable("InsertCallback", &seq);
  if (!timeline) return *this;
  if (!std::isfinite(atSeconds) || atSeconds < 0) {
    engine::Log::Warningf("Sequence {0}: a callback at {1} s; placed at 0", id_, atSeconds);
    atSeconds = 0;
  }
  timeline->AddCallback(atSeconds, std::move(callback));
  seq->duration = timeline->length();
  return *this;
}

double TweenSequence::length() const {
  TweenRecord* r = Record("");
  return r ? static_cast<SequenceDriver*>(r->driver.get())->length() : 0;
}

}  // namespace tween
