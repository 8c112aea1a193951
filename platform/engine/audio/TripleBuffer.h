#pragma once
// Hands the latest value of T from one writer thread to one reader thread without locks and
// without ever blocking either side. The writer always has a slot of its own to fill; the reader
// picks up the newest complete value (intermediate ones may be skipped, which is what a state
// snapshot wants). T must be trivially copyable.
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

template <typename T>
class TripleBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Writer thread.
  void Write(const T& value) {
    slots_[back_] = value;
    std::uint8_t previous = middle_.exchange(static_cast<std::uint8_t>(back_ | kFresh), std::memory_order_acq_rel);
    back_ = previous & kIndexMask;
  }

  // Reader thread. True, with `out` filled, when a value newer than the last one read is there.
  bool Read(T& out) {
    if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0) return false;
    std::uint8_t previous = middle_.exchange(front_, std::memory_order_acq_rel);
    front_ = previous & kIndexMask;
    out = slots_[front_];
    return true;
  }

 private:
  static constexpr std::uint8_t kIndexMask = 3;
  static constexpr std::uint8_t kFresh = 4;

  T slots_[3] = {};
  std::atomic<std::uint8_t> middle_{1};
  std::uint8_t back_ = 0;   // owned by the writer
  std::uint8_t front_ = 2;  // owned by the reader
};

}  // namespace engine
