#pragma once
// A small typed signal: subscribers connect a callback and get a Subscription back; the callback
// is called on every Emit until the Subscription is cancelled or destroyed. A subscriber keeps its
// Subscription as a member, so that it stops hearing when it goes. Either side may go first: a
// Subscription that outlives its signal cancels nothing, and a callback that cancels itself or
// another subscription during an Emit is honoured at once (a cancelled callback is not called).
// Subscriptions connected during an Emit hear from the next one. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trilane {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <typename... Args>
class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Subscription Connect(std::function<void(Args...)> callback) {
    auto slot = std::make_shared<Slot>(Slot{std::move(callback), true});
    state_->slots.push_back(slot);
    std::weak_ptr<State> state = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([state, weakSlot] {
      std::shared_ptr<Slot> s = weakSlot.lock();
      if (!s) return;
      s->live = false;
      if (std::shared_ptr<State> st = state.lock()) std::erase(st->slots, s);
    });
  }

  void Emit(Args... args) const {
    // A copy of the list: callbacks may connect, cancel or destroy the signal's owner.
    std::vector<std::shared_ptr<Slot>> slots = state_->slots;
    for (const std::shared_ptr<Slot>& slot : slots)
      if (slot->live && slot->callback) slot->callback(args...);
  }

  bool HasSubscribers() const { return !state_->slots.empty(); }

 private:
  struct Slot {
    std::function<void(Args...)> callback;
    bool live = true;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace trilane
