#include "platform/engine/core/LiveSlot.h"

namespace engine {

LiveSlot::Id LiveSlot::Claim() {
  if (!free_.empty()) {
    uint32_t index = free_.back();
    free_.pop_back();
    return {index, generations_[index]};
  }
  generations_.push_back(1);
  return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void LiveSlot::Release(Id id) {
  if (!Holds(id)) return;
  uint32_t& generation = generations_[id.index];
  // Generation 0 means "no slot"; a slot that has counted through every value starts again at 1.
  generation = generation == UINT32_MAX ? 1 : generation + 1;
  free_.push_back(id.index);
}

}  // namespace engine
