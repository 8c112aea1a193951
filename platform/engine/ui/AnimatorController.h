#pragma once
// AnimatorController: the states an animator can play, by name, each with its clip, and the
// state it plays by itself when it is enabled (`defaultState`, empty for none). Templates build
// one in code and share it between the copies they make (animators hold it by shared_ptr).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ui/AnimationClip.h"

namespace engine {

class AnimatorController {
 public:
  std::string defaultState;

  // Adds the state, or replaces the clip of a state of that name.
  void AddState(std::string name, AnimationClip clip);
  const AnimationClip* Find(std::string_view name) const;
  bool HasState(std::string_view name) const { return Find(name) != nullptr; }
  const std::vector<std::pair<std::string, AnimationClip>>& states() const { return states_; }

 private:
  std::vector<std::pair<std::string, AnimationClip>> states_;
};

}  // namespace engine
