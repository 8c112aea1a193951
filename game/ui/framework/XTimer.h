#pragma once
// XTimer: the three frame-timer routines that panels hang on their own objects. Each starts an
// engine sequence owned by `owner` and returns its id (0, and nothing runs, when the owner is not
// active and enabled); like every sequence it stops for good when the owner is switched off or
// destroyed, and nothing is called after that. `mode` picks scaled time (frozen while the game
// is paused) or unscaled time (for UI that must move during a pause).
#include <functional>
#include <vector>

#include "platform/engine/core/Sequence.h"

namespace engine {
class Behaviour;
}

namespace trilane {

class XTimer {
 public:
  // `tick` on the next frame.
  static engine::SequenceId FrameNext(engine::Behaviour& owner, std::function<void()> tick);
  // `tick` once `time` seconds have passed.
  static engine::SequenceId Timing(engine::Behaviour& owner, engine::TimeMode mode, float time,
                                   std::function<void()> tick);
  // From the next frame on, every frame while less than `time` seconds have been counted: the
  // frame's time is added and `tick` gets the seconds counted so far (the last tick may pass
  // `time`). On the frame after the last tick `end` is called, once. A `time` of 0 or less calls
  // only `end`, on the next frame.
  static engine::SequenceId InTimingPa(engine::Behaviour& owner, engine::TimeMode mode, float time,
                                       std::function<void(float elapsed)> tick, std::function<void()> end);
  // InTimingPa's steps without the first frame's wait, to follow other steps of a sequence (the
  // first tick comes on the frame those steps finish).
  static std::vector<engine::Step> InTimingPaSteps(engine::TimeMode mode, float time,
                                                   std::function<void(float elapsed)> tick,
                                                   std::function<void()> end);
};

}  // namespace trilane
