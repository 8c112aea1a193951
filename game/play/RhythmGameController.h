#pragma once
// The level runner of the level scene. Start-up travels to the level scene and calls Init once
// the scene is active; from then on every song is run here. This first form only takes over from
// start-up: it ends the start-up loading and reports that the level is ready.
#include <string>

#include "platform/engine/core/Behaviour.h"

namespace trilane {

class RhythmGameController : public engine::Behaviour {
 public:
  RhythmGameController();
  ~RhythmGameController() override;
  static RhythmGameController* Instance() { return instance_; }

  // Called by the scene travel's finish, with the level scene active.
  void Init();
  // True while a song's chart is loading.
  bool IsLoadingSong() const { return isLoadingSong_; }
  bool isInit() const { return init_; }

 private:
  bool isLoadingSong_ = false;
  bool init_ = false;
  static inline RhythmGameController* instance_ = nullptr;
};

}  // namespace trilane
