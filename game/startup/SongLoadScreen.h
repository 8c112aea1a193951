#pragma once
// The loading screen's side of each level run's song load: the bar follows the load, and a song
// that cannot be loaded brings up the screen's failure notice with the run's words and action.
// It follows every level run that opens while it lives. Main thread only.
#include "game/play/LevelRun.h"
#include "game/play/Signal.h"

namespace trilane {

class SongLoadScreen {
 public:
  SongLoadScreen();
  SongLoadScreen(const SongLoadScreen&) = delete;
  SongLoadScreen& operator=(const SongLoadScreen&) = delete;

 private:
  void Follow(ILevelRun& run);
  static void Progress(float p);
  static void Failed(const LoadNotice& notice);

  Subscription opened_;
  Subscription progress_;
  Subscription failed_;
};

}  // namespace trilane
