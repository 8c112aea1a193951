#pragma once
// The start-up screen's end, as each level run's song comes in: the loading screen goes when the
// song is ready, except on the start-up loading of a later launch, which ends on an app-open
// advert (shown as soon as one is ready, waited for up to LoadingUIPanel::kOpenAdWaitSeconds)
// and goes the frame after the advert is over. It follows every level run that opens while it
// lives and keeps time by the run's frames (unscaled time). Main thread only.
#include "game/play/LevelRun.h"
#include "game/play/Signal.h"

namespace trilane {

class OpenAdGate {
 public:
  OpenAdGate();
  ~OpenAdGate();
  OpenAdGate(const OpenAdGate&) = delete;
  OpenAdGate& operator=(const OpenAdGate&) = delete;
  static OpenAdGate* Instance() { return instance_; }

  // The run's song is set up: the loading screen goes, or the advert gate starts.
  void SongReady();
  // Once per frame of the run, before it plays the frame.
  void Tick();
  // The app-open advert's flow has ended (shown or not): the start-up screen goes on the next tick.
  void AdvertOver() { advertOver_ = true; }
  // Waiting for an app-open advert to be ready.
  bool Waiting() const { return waitLeft_ >= 0; }

 private:
  void Follow(ILevelRun& run);
  void ShowOpenAD();
  static bool HomeShowsNewSong();

  static inline OpenAdGate* instance_ = nullptr;
  bool advertOver_ = false;
  float waitLeft_ = -1;  // seconds left of the wait for an advert; negative when not waiting
  Subscription opened_;
  Subscription songReady_;
  Subscription frame_;
};

}  // namespace trilane
