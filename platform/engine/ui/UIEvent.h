#pragma once
// A list of callbacks that a widget calls when something happens (a click, a value change).
// Listeners are called in the order added. A listener may add or remove listeners, or destroy
// the widget's object, while the event is being sent: the call goes through a copy of the list
// taken when the event started. Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener; an empty function is refused (0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    std::vector<Entry> calling = listeners_;
    for (auto& e : calling) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
