#pragma once
// The screens over the level scene's run, on the object tagged "UIRoot": when a loaded song's pass
// opens, the panel root is made under this object (once per scene); at every set-up of a pass
// (a new song or a restart) the HUD starts over with the run's hearts and the home panel shows
// for the song and starts it with Play; a loaded song gives the home panel its theme; a won
// pass's coin shower runs, and the coins tapped in it are caught. Main thread only.
#include "game/play/LevelRun.h"
#include "game/play/Signal.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class RhythmGameController;

class LevelScreens : public engine::Behaviour {
 public:
  // Follows `runner`'s passes (none: nothing is shown over play).
  void Follow(RhythmGameController* runner);

 private:
  void MakeRoot();
  void ResetHud(const PassSetUp& setUp);
  static void SongReady();
  static void RunCoinShower(const CoinShowerOffer& offer);
  static void CoinTapped(engine::GameObject* coin);

  RhythmGameController* runner_ = nullptr;
  Subscription opening_;
  Subscription reset_;
  Subscription ready_;
  Subscription shower_;
  Subscription coinTapped_;
};

}  // namespace trilane
