/*
 * Steps through a list of actions and waits, one Tick at a time. Tick keeps going until a wait
 * holds, and Advance resets the wait counters for each new step, so time beyond a wait's length is
 * not carried into the next.
 */
#include "platform/engine/core/Sequence.h"

namespace engine {

Sequence::Sequence(SequenceId id, Behaviour* owner, TimeMode mode, std::vector<Step> steps, bool loop)
    : id_(id), owner_(owner), mode_(mode), steps_(std::move(steps)), loop_(loop) {}

bool Sequence::WaitingForEndOfFrame() const {
  return !finished() && index_ < steps_.size() && steps_[index_].kind == Step::Kind::EndOfFrame;
}

void Sequence::Advance() {
  ++index_;
  waited_ = 0;
  framesWaited_ = 0;
  stepTick_ = ticks_;
  if (loop_ && index_ >= steps_.size()) index_ = 0;
}

void Sequence::Tick(double dtScaled, double dtUnscaled, bool endOfFrame) {
  double dt = mode_ == TimeMode::Scaled ? dtScaled : dtUnscaled;
  ++ticks_;
  bool counted = false;  // a wait takes this tick's time only once
  // A looping sequence of only actions would spin forever; one pass per tick at most.
  size_t budget = steps_.size() + 1;
  while (!finished() && budget-- > 0) {
    Step& step = steps_[index_];
    switch (step.kind) {
      case Step::Kind::Action:
        if (step.action) step.action();
        // Returning before Advance leaves the index on the action that stopped the sequence.
        if (stopped_) return;  // the action stopped its own sequence
        Advance();
        continue;
      case Step::Kind::Seconds:
        if (!counted) {
          waited_ += dt;
          counted = true;
        }
        // The tolerance absorbs rounding: ten ticks of 0.1 add up to slightly under 1, yet must
        // satisfy a wait of 1 second.
        if (waited_ + 1e-9 < step.seconds) return;
        Advance();
        continue;
      case Step::Kind::Frames:
        // A step reached on tick 5 has stepTick_ 5, so a one-frame wait holds there and passes on
        // tick 6.
        if (!counted && ticks_ > stepTick_) {
          ++framesWaited_;
          counted = true;
        }
        if (framesWaited_ < step.frames) return;
        Advance();
        continue;
      case Step::Kind::Until:
        if (!step.until || step.until()) {
          Advance();
          continue;
        }
        return;
      case Step::Kind::EndOfFrame:
        if (!endOfFrame) return;
        Advance();
        counted = true;
        continue;
    }
  }
}

}  // namespace engine
