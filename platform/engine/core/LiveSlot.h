#pragma once
// LiveSlot: the liveness record behind Ref<T>. Every GameObject and every Behaviour claims a slot
// when it is made and releases it when it is freed; a released slot's generation moves on, so an
// id taken before the release never matches the slot's next owner. Slots are reused, so the table
// grows only with the largest number of objects alive at once.
//
// Main thread only, like the objects themselves. The table outlives every engine of the process
// (a test may make several in turn), which is why it is not the World's.
#include <cstdint>
#include <vector>

namespace engine {

class LiveSlot {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no slot
  };

  // A fresh slot for a new object.
  static Id Claim();
  // The object is freed: ids of it never match again. An empty or stale id is ignored.
  static void Release(Id id);
  // Whether the object the id was taken from has not been freed yet.
  static bool Holds(Id id) {
    return id.generation != 0 && id.index < generations_.size() && generations_[id.index] == id.generation;
  }

 private:
  static inline std::vector<uint32_t> generations_;  // per slot: its present owner's generation
  static inline std::vector<uint32_t> free_;         // released slots, reused last in, first out
};

}  // namespace engine
