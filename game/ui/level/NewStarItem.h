#pragma once
// One milestone icon of the HUD's progress strip (a star, a crown or a trophy, by endless cycle).
// Its animator has three states: "Normal" (not earned: dim), "StarBG" (just earned: a pop, then
// lit) and "StarBG_Loop" (earned before: lit, gently pulsing).
#include "game/ui/level/MilestoneLook.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace trilane {

class NewStarItem : public engine::Behaviour {
 public:
  using Kind = MilestoneKind;

  // A new icon of `kind` under `parent`, made from the score strip's layout (its part named
  // after the kind: 64 × 64 canvas units, centred on its position).
  static NewStarItem* Create(Kind kind, engine::GameObject* parent);

  engine::Animator* goStarAnimator = nullptr;
  Kind kind = Kind::Star;

  void Show();
  void Hide();
  void Resident();
  void Disable();

  // Whether the icon shows as earned: its last state was "StarBG" or "StarBG_Loop".
  bool isLit() const;
};

}  // namespace trilane
