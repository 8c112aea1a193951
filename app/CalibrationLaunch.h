#pragma once
// --calibrate: opens the audio-offset calibration once, over the first home screen a player can
// use (the loading screen gone, no advert in front). What follows is the game as usual: the
// panel closes by Save or Cancel and the home screen is there. Main thread only.
namespace trilane {

class CalibrationLaunch {
 public:
  explicit CalibrationLaunch(bool wanted) : pending_(wanted) {}
  // Between frames: opens the panel when the home screen is up.
  void Tick();

 private:
  bool pending_ = false;
};

}  // namespace trilane
