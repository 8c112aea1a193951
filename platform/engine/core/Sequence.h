#pragma once
// Timed step sequences: "wait N seconds, then act; wait one frame, then act", owned by a
// behaviour. A sequence runs its steps in order; an action step runs at once, a wait step
// holds the sequence until its condition is met on a later tick. Sequences tick once per frame
// after Update. A sequence stops for good when its behaviour is switched off (disabled, or its
// object deactivated) or destroyed, as the game expects of the timers it hangs on panels.
// Scaled waits count Time.deltaTime (frozen at time scale 0); unscaled waits count real frame
// time.
#include <functional>
#include <vector>

namespace engine {

class Behaviour;

enum class TimeMode { Scaled, Unscaled };

struct Step {
  enum class Kind { Action, Seconds, Frames, Until, EndOfFrame };
  Kind kind = Kind::Action;
  double seconds = 0;
  int frames = 0;
  std::function<void()> action;
  std::function<bool()> until;

  static Step Do(std::function<void()> action) { return {Kind::Action, 0, 0, std::move(action), {}}; }
  static Step Wait(double seconds) { return {Kind::Seconds, seconds, 0, {}, {}}; }
  static Step NextFrame() { return {Kind::Frames, 0, 1, {}, {}}; }
  static Step WaitFrames(int frames) { return {Kind::Frames, 0, frames, {}, {}}; }
  static Step WaitUntil(std::function<bool()> condition) { return {Kind::Until, 0, 0, {}, std::move(condition)}; }
  // Holds until the end of the current frame (after drawing would happen), as the game's
  // "end of first frame" start-up needs.
  static Step EndOfFrame() { return {Kind::EndOfFrame, 0, 0, {}, {}}; }
};

using SequenceId = int;

class Sequence {
 public:
  Sequence(SequenceId id, Behaviour* owner, TimeMode mode, std::vector<Step> steps, bool loop);

  SequenceId id() const { return id_; }
  Behaviour* owner() const { return owner_; }
  bool finished() const { return stopped_ || (!loop_ && index_ >= steps_.size()); }
  void Stop() { stopped_ = true; }

  // Runs action steps until a wait step holds. `dtScaled`/`dtUnscaled` are this tick's frame
  // times; `endOfFrame` is true only for the tick of the frame's end phase.
  void Tick(double dtScaled, double dtUnscaled, bool endOfFrame);
  bool WaitingForEndOfFrame() const;

 private:
  void Advance();
  SequenceId id_;
  Behaviour* owner_;
  TimeMode mode_;
  std::vector<Step> steps_;
  bool loop_;
  size_t index_ = 0;
  double waited_ = 0;
  int framesWaited_ = 0;
  // Ticks so far, and the tick on which the present step was reached: a frame wait counts only
  // the ticks after that one, so that it never passes on the frame it began (the starting tick
  // included).
  int ticks_ = 0;
  int stepTick_ = 1;
  bool stopped_ = false;
};

}  // namespace engine
