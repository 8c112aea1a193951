/*
 * Sets up what must stand before the boot scene and takes it down again. The constructor builds
 * the owned objects from the settings, configures the table loader and the rhythm controller
 * through static calls, then registers templates and scenes with the engine.
 */
#include "game/startup/GameBoot.h"

#include "game/data/ConfigLoader.h"
#include "game/data/SceneValues.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/GameServices.h"
#include "game/play/RhythmGameController.h"
#include "game/startup/GameScenes.h"
#include "game/startup/OpenAdGate.h"
#include "game/startup/SongLoadScreen.h"
#include "game/ui/UITemplates.h"
#include "platform/catalog/LoadError.h"
#include "platform/engine/Engine.h"

namespace trilane {

GameBoot::GameBoot(engine::Engine& engine, GameBootSettings settings) : settings_(std::move(settings)) {
  instance_ = this;
  sceneValues_ = std::make_unique<SceneValues>(settings_.contentRoot);
  GameServices::Options services;
  services.dataDir = settings_.dataDir.string();
  services.contentDir = settings_.contentRoot.string();
  services.ads = settings_.adsMode;
  services.openedFromNotification = settings_.openedFromNotification;
  services.recordHaptics = settings_.headless;
  services_ = std::make_unique<GameServices>(services);
  // Comes after the services are made, because the callback reports through the analytics facade.
  ConfigLoader::Configure({settings_.catalog, settings_.contentRoot,
                           [](int state, int type, const std::string& address, std::uint64_t size,
                              const catalog::LoadError& error) {
                             AnalyticsUtility::Track_Resource_Update(state, type, address, static_cast<int64_t>(size),
                                                                     state == 3 ? &error : nullptr);
                           }});
  openAdGate_ = std::make_unique<OpenAdGate>();
  songLoadScreen_ = std::make_unique<SongLoadScreen>();
  RhythmGameController::Configure({settings_.autoplay, settings_.judgmentLog, settings_.contentRoot.string()});
  RegisterUITemplates(engine);
  RegisterGameScenes(engine);
}

GameBoot::~GameBoot() {
  // The configuration carries a pointer to the program's judgment log, so it is emptied here and
  // not left behind.
  RhythmGameController::Configure({});
  ConfigLoader::Configure({});
  // Reset by hand so the services go before the song load screen and the open advert gate; member
  // order alone would destroy those two first.
  services_.reset();
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace trilane
