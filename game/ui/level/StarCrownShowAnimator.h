#pragma once
// One milestone icon of the results screen (a star, a crown or a trophy). It is armed when the
// results open (SettlementEnd: the lit gem hidden) and reveals itself once when the panel asks
// (SettlementStart: the gem appears with a pop and a ping). Its animator has the states
// "Win_Star" (the reveal), "HomeStar_Loop" (lit, at rest) and "Normal" (dim).
#include <memory>

#include "platform/engine/audio/AudioSource.h"
#include "game/ui/level/MilestoneLook.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace trilane {

class StarCrownShowAnimator : public engine::Behaviour {
 public:
  using Kind = MilestoneKind;

  // Makes `icon` (laid out by its panel: a socket and, above it, the lit gem "goSatr") a
  // milestone icon of `kind`, with its reveal animations.
  static StarCrownShowAnimator* Attach(Kind kind, engine::GameObject* icon);

  engine::Animator* animator = nullptr;
  Kind kind = Kind::Star;
  engine::GameObject* goSatr = nullptr;  // the lit gem
  std::unique_ptr<engine::AudioSource> audioSource = std::make_unique<engine::AudioSource>();
  bool isSettlement = true;  // armed for a reveal

  // Arms the icon and hides its lit gem.
  void SettlementEnd();
  // Reveals the icon once: only when armed; plays the ping at the sound switch's volume.
  void SettlementStart();
  // Animation hooks: lit at rest, and dim.
  void HomeStarLoop();
  void Normal();

  bool isShownLit() const;
};

}  // namespace trilane
