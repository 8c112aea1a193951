#include "platform/analytics/CallbackQueue.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace analytics {

CallbackQueue::~CallbackQueue() {
  // An engine torn down first took its hooks with it.
  if (engine_ != nullptr && engine_ == engine::Engine::Instance()) engine_->RemoveFrameHook(hookId_);
}

void CallbackQueue::Post(int frames, std::function<void()> fn) {
  engine::Engine* running = engine::Engine::Instance();
  if (running == nullptr) {
    fn();
    return;
  }
  if (running != engine_) {
    engine_ = running;
    hookId_ = running->AddFrameHook(engine::FramePhase::PreUpdate, [this] { Tick(); });
  }
  items_.push_back({ticks_ + std::max(1, frames), std::move(fn)});
}

void CallbackQueue::Tick() {
  ++ticks_;
  // A callback may post further ones; those wait for their own frame.
  std::vector<std::function<void()>> due;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->due <= ticks_) {
      due.push_back(std::move(it->fn));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& fn : due) fn();
}

}  // namespace analytics
