#pragma once
// Callbacks of the analytics, attribution and reporting services, delivered on the main thread at
// the start of a later frame (the engine's PreUpdate phase), as the game expects of an SDK's
// completion callbacks. Nothing is delivered during the call that posts it.
//
// The queue hooks into the running engine when the first callback is posted; with no engine
// running a callback runs at once, since no frame would ever come. Callbacks still pending when
// the queue is destroyed are dropped. Main thread only.
#include <functional>
#include <vector>

namespace engine {
class Engine;
}

namespace analytics {

class CallbackQueue {
 public:
  CallbackQueue() = default;
  ~CallbackQueue();
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  // Runs fn at the start of the frame `frames` frames from now (1: the next frame; less is
  // taken as 1).
  void Post(int frames, std::function<void()> fn);
  int pending() const { return static_cast<int>(items_.size()); }

 private:
  void Tick();

  struct Item {
    long long due;
    std::function<void()> fn;
  };
  engine::Engine* engine_ = nullptr;
  int hookId_ = 0;
  long long ticks_ = 0;
  std::vector<Item> items_;
};

}  // namespace analytics
