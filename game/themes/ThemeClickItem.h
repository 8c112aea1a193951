#pragma once
// The Perfect flash: one flash per lane, each played where the note was hit along its lane.
// `go` is the first flash; Init makes the other two from `makeFlash` (the same template) and
// places the three at the lanes.
#include <functional>
#include <vector>

#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace trilane {

class ThemeClickItem : public engine::Behaviour {
 public:
  // The lanes' centres along the item's x, lane 0 (the left one) first, when the scene gives none.
  static constexpr float kLaneX[3] = {-2.08f, 0, 2.08f};
  static constexpr float kFlashY = 4.5f;

  engine::GameObject* go = nullptr;
  std::function<engine::GameObject*(engine::GameObject* parent)> makeFlash;
  std::vector<engine::GameObject*> themeClick;  // lanes 0, 1, 2
  std::vector<float> laneX{kLaneX[0], kLaneX[1], kLaneX[2]};  // where Init places each lane's flash

  // Makes and places the three flashes; a second call changes nothing.
  void Init();
  // Moves lane `track`'s flash to world z = posZ (x and y kept) and plays its "Aniamtion" state.
  // A lane outside 0..2 is logged and shows nothing.
  void Show(int track, float posZ);
};

}  // namespace trilane
