#pragma once
// The screens' half of --autoplay: presses, as a player would, what the panels' descriptions say
// auto-play presses (the home panel's first-run guide to put it away, then its Play; the results
// panel's plain reward, "No, thanks"), on the topmost shown panel that has such a button a player
// can see, unless the loading screen covers them; the loading screen's failure notice button when
// a song cannot be loaded; and closes an advert in front once its close button has appeared, so
// that a run goes from song to song by itself. A press is a touch of finger 0 at the
// button's screen centre, down on one frame and up on the next, through the engine's one input
// queue (the same path as a real or replayed touch). Lives on the launch object of the boot scene,
// for the whole process (so it is there before the first song has loaded); the launch object adds
// it when the game runs with auto-play. Waits are counted in unscaled frame time.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace trilane {

class UIAutoPilot : public engine::Behaviour {
 public:
  // How long a button must have been on screen before it is pressed, and the least time between
  // two presses (a press that the panel ignores, e.g. inside its start delay, is tried again).
  double reactionSeconds = 0.6;
  double repeatSeconds = 1.0;

  void Awake() override { ++live_; }
  void OnDestroy() override { --live_; }
  void Update() override;

  int pressCount() const { return presses_; }
  // True while an auto-pilot lives: a screen the player answers by timing rather than by a button
  // (the calibration's taps on the click) then plays itself.
  static bool Running() { return live_ > 0; }

 private:
  // The button to press now, or null.
  engine::GameObject* Target() const;

  engine::GameObject* seen_ = nullptr;  // compared only; the panels outlive this behaviour
  double seenFor_ = 0;
  double sinceTap_ = 1e9;
  bool fingerDown_ = false;
  engine::Vector2 tapAt_;
  int presses_ = 0;
  static inline int live_ = 0;
};

}  // namespace trilane
