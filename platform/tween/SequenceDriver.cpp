/*
 * Plays a sequence by turning its eased progress into a position on the timeline and comparing
 * that with the position applied before. A rise walks the sorted entries forwards, a fall walks
 * them backwards. A restart or a new forward loop sets the last position back to -1, so entries at
 * time 0 count as not yet reached.
 */
#include "platform/tween/SequenceDriver.h"

#include <algorithm>
#include <limits>

#include "platform/tween/TweenRecord.h"

namespace tween {
namespace {
constexpr double kEndSlack = 1e-7;  // as in TweenRecord: a step this close to its end is at it
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

void SequenceDriver::Insert(Entry entry) {
  auto it = std::upper_bound(entries_.begin(), entries_.end(), entry.at,
                             [](double at, const Entry& e) { return at < e.at; });
  entries_.insert(it, std::move(entry));
}

void SequenceDriver::AddTween(double at, TweenRecord* step) {
  length_ = std::max(length_, at + step->Span());
  lastStart_ = at;
  Insert({at, step, {}});
}

void SequenceDriver::AddCallback(double at, std::function<void()> callback) {
  length_ = std::max(length_, at);
  lastStart_ = at;
  Insert({at, nullptr, std::move(callback)});
}

void SequenceDriver::AddInterval(double seconds) {
  lastStart_ = length_;
  length_ += seconds;
}

void SequenceDriver::Apply(float eased, bool fire) {
  const bool atEnd = eased >= 1;
  const double pos = std::clamp(static_cast<double>(eased), 0.0, 1.0) * length_;
  if (pos >= lastPos_) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.step) {
        TweenRecord* s = e.step;
        if (s->killed) continue;
        const double span = s->Span();
        if (pos >= e.at && lastPos_ < e.at + span) {
          double local = pos - e.at;
          // Infinity puts the step past its end whatever the rounding: a step at 1 lasting 2,
          // played to 4, has local 3 and gets it.
          if (atEnd || local >= span - kEndSlack) local = kForever;
          s->Evaluate(local, fire);
        }
      } else if (fire && lastPos_ < e.at && e.at <= pos) {
        // The stretch is open at its start and closed at its end, so a callback exactly at pos
        // runs now and not again on the next stretch.
        std::function<void()> fn = e.callback;  // a copy: it runs again on later loops
        if (fn) fn();
      }
      if (owner_->killed) return;
    }
  } else {
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (!e.step || e.step->killed || !e.step->begun) continue;
      // A step starting at 1, when the position falls from 2.5 to 0.5, is put at 0 and not at
      // -0.5.
      if (lastPos_ > e.at && pos < e.at + e.step->Span()) e.step->Evaluate(std::max(pos - e.at, 0.0), false);
      if (owner_->killed) return;
    }
  }
  lastPos_ = pos;
}

void SequenceDriver::NewLoop(LoopType type, bool forward) {
  if (type == LoopType::Restart) {
    Rewind();
    return;
  }
  // The backwards leg keeps the last position, since Apply needs it to see the fall.
  if (!forward) return;
  // A yoyo loop playing forward again: every step completes (and calls back) once more.
  for (Entry& e : entries_)
    if (e.step) e.step->completed = false;
  lastPos_ = -1;
}

void SequenceDriver::Rewind() {
  // Last first, so where steps change the same object the earliest one's start values are written
  // last and stay.
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].step && !entries_[i].step->killed) entries_[i].step->Rewind();
  lastPos_ = -1;
}

void SequenceDriver::CollectChildren(std::vector<TweenRecord*>& out) const {
  for (const Entry& e : entries_)
    if (e.step) out.push_back(e.step);
}

}  // namespace tween
