#include "game/startup/Launch.h"

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/Utilitys.h"
#include "platform/engine/Engine.h"

namespace trilane {

Launch::Launch() {
  if (!instance_) instance_ = this;
}

Launch::~Launch() {
  if (instance_ == this) instance_ = nullptr;
}

void Launch::Awake() {
  if (GameBoot* boot = GameBoot::Instance()) auto_ = boot->settings().autoplay;
}

void Launch::Start() {
  // The engine reports one resume at start-up: the first stay begins now.
  Resumed();
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::EndOfFrame(), engine::Step::Do([this] { Init(); })});
}

void Launch::Init() {
  engine::Engine* engine = engine::Engine::Instance();
  engine->input().multiTouchEnabled = true;
  // The screen's refresh rate: the backend has set it as the target already when it knows it.
  if (engine->time().targetFrameRate <= 0) engine->time().targetFrameRate = 60;
  Utilitys::Init();
  if (GameManager* gm = GameManager::Instance()) gm->Init();
}

void Launch::OnApplicationPause(bool paused) {
  if (paused) {
    if (inAD_) return;  // our own advert is in front: the stay goes on
    LeaveEvent();
  } else {
    Resumed();
  }
}

void Launch::Resumed() {
  if (inAD_) {
    inAD_ = false;
    return;
  }
  dtIn = engine::Engine::Instance()->clock().Now();
}

void Launch::OnApplicationQuit() { LeaveEvent(); }

const char* Launch::LeavePage() {
  LoadingUIPanel* loading = LoadingUIPanel::Instance();
  GameManager* gm = GameManager::Instance();
  if (loading && loading->isShown() && gm && !gm->isStart) return "Loginloading";
  RhythmGameController* runner = RhythmGameController::Instance();
  if (runner && runner->IsLoadingSong()) return "Loading";
  // The home, HUD, settlement and death panels answer here as they join the level scene.
  return "level";
}

void Launch::LeaveEvent() {
  engine::DateTime now = engine::Engine::Instance()->clock().Now();
  int64_t ms = (now.ToCivilSeconds() - dtIn.ToCivilSeconds()) * 1000 + (now.millisecond - dtIn.millisecond);
  int duration = static_cast<int>(ms / 1000);
  std::string page = LeavePage();
  AnalyticsUtility::UserSet_NewLastPage(page);

  GameCacheData* cache = GameCacheData::Instance();
  GameManager* gm = GameManager::Instance();
  int quitType = cache ? cache->levelQuitvalue : 0;
  std::string song = cache ? cache->PlayerPlayMusicID() : std::string();
  bool insideLevel = false;
  if (song.empty()) {
    quitType = 4;
    song = "none";
  } else if (gm && gm->isStart && page == "level") {
    AnalyticsUtility::Track_Level_Quit(song, 4, cache ? cache->playLevelType : std::string());
    insideLevel = true;
  }
  bool isNew = gm ? gm->isDayNew() : false;
  bool firstLeave = cache && cache->GetIsFirstLeave() == 0;
  AnalyticsUtility::Track_Leave_Game(insideLevel, duration, song, quitType, page, isNew, firstLeave);
  AnalyticsUtility::UserAdd_NewUserPlayTime(duration);
  if (cache) cache->SetIsFirstLeave();
}

}  // namespace trilane
