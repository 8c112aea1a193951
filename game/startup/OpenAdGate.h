#pragma once
// The start-up screen's end, as each level run's song comes in: the loading screen goes when the
// song is ready, except on the start-up loading of a later launch, which ends on an app-open
// advert (shown as soon as one is ready) and goes the frame after the advert is over. The advert
// is waited for only while one may still come (ADUtility::OpenAdMayCome: not after a load that
// found no fill or failed, nor without adverts), and never longer than
// LoadingUIPanel::kOpenAdWaitSeconds. The wait is a timed step of the loading screen in unscaled
// time. It follows every level run that opens while it lives. Main thread only.
#include "game/play/LevelRun.h"
#include "game/play/Signal.h"
#include "platform/engine/core/Sequence.h"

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
  bool Waiting() const { return wait_ != 0; }

 private:
  void Follow(ILevelRun& run);
  void ShowOpenAD();
  // One frame of the wait: the advert is shown once it is ready; the wait ends when none can come.
  void CheckWait();
  // The wait is over without an advert: the start-up screen goes. `ranOut`: the longest wait passed.
  void EndWait(bool ranOut);
  void StopWait();
  static bool HomeShowsNewSong();

  static inline OpenAdGate* instance_ = nullptr;
  bool advertOver_ = false;
  engine::SequenceId wait_ = 0;  // the wait for an advert, a timed step of the loading screen; 0 when none
  Subscription opened_;
  Subscription songReady_;
  Subscription frame_;
};

}  // namespace trilane
