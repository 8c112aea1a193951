/*
 * Builds frame timers as lists of engine steps and hands them to the owner's StartSequence, whose
 * id is returned. Two of the timers are a single wait followed by one call. The counting timer
 * keeps its clock inside a WaitUntil predicate, so the step list can also be spliced behind other
 * steps of a sequence.
 */
#include "game/ui/framework/XTimer.h"

#include <memory>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Time.h"

namespace trilane {

namespace {
// Frame times are floats; a sum of them that should reach `time` exactly may fall a hair short.
constexpr double kTimeSlack = 1e-6;
}  // namespace

engine::SequenceId XTimer::FrameNext(engine::Behaviour& owner, std::function<void()> tick) {
  return owner.StartSequence(engine::TimeMode::Scaled,
                             {engine::Step::NextFrame(), engine::Step::Do(std::move(tick))});
}

engine::SequenceId XTimer::Timing(engine::Behaviour& owner, engine::TimeMode mode, float time,
                                  std::function<void()> tick) {
  return owner.StartSequence(mode, {engine::Step::Wait(time), engine::Step::Do(std::move(tick))});
}

engine::SequenceId XTimer::InTimingPa(engine::Behaviour& owner, engine::TimeMode mode, float time,
                                      std::function<void(float elapsed)> tick, std::function<void()> end) {
  std::vector<engine::Step> steps{engine::Step::NextFrame()};
  for (engine::Step& s : InTimingPaSteps(mode, time, std::move(tick), std::move(end))) steps.push_back(std::move(s));
  return owner.StartSequence(mode, std::move(steps));
}

std::vector<engine::Step> XTimer::InTimingPaSteps(engine::TimeMode mode, float time,
                                                  std::function<void(float elapsed)> tick,
                                                  std::function<void()> end) {
  // Held through a shared pointer because std::function may copy the predicate, and all copies
  // must add to the same count.
  auto elapsed = std::make_shared<double>(0);
  auto ticking = [mode, time, elapsed, tick = std::move(tick)]() {
    // Checked before this frame is added, so the last tick still answers false and `end` waits one
    // more frame. With `time` 0.05 and frames of 0.02, the ticks get 0.02, 0.04 and 0.06, and the
    // fourth call ends the wait.
    if (*elapsed + kTimeSlack >= time) return true;
    *elapsed += mode == engine::TimeMode::Scaled ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    if (tick) tick(static_cast<float>(*elapsed));
    return false;
  };
  return {engine::Step::WaitUntil(std::move(ticking)), engine::Step::Do([end = std::move(end)] {
            if (end) end();
          })};
}

}  // namespace trilane
