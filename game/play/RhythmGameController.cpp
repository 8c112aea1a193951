#include "game/play/RhythmGameController.h"

#include "game/data/GameCacheData.h"
#include "platform/engine/Log.h"

namespace trilane {

RhythmGameController::RhythmGameController() { instance_ = this; }

RhythmGameController::~RhythmGameController() {
  if (instance_ == this) instance_ = nullptr;
}

void RhythmGameController::Init() {
  init_ = true;
  GameCacheData* cache = GameCacheData::Instance();
  std::string song = cache ? cache->PlayerPlayMusicID() : std::string();
  engine::Log::Infof("RhythmGameController ready - Music Name : {0}", song);
}

}  // namespace trilane
