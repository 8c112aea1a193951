/*
 * Stores states in a flat list with unique names, searched from front to back.
 */
#include "platform/engine/ui/AnimatorController.h"

namespace engine {

void AnimatorController::AddState(std::string name, AnimationClip clip) {
  for (auto& s : states_)
    if (s.first == name) {
      s.second = std::move(clip);
      return;
    }
  states_.emplace_back(std::move(name), std::move(clip));
}

// The pointer leads into states_, so adding a new state may invalidate it.
const AnimationClip* AnimatorController::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s.first == name) return &s.second;
  return nullptr;
}

}  // namespace engine
