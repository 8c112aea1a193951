/*
 * Starts the game after the first frame and measures each stay from dtIn to the moment of leaving.
 * Pause and quit both lead to LeaveEvent, which works out the page, the song and the length of the
 * stay and reports them. The inAD_ flag, set through a service hook, makes a pause and the resume
 * after it count as part of the same stay.
 */
#include "game/startup/Launch.h"

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/ServiceHooks.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/Utilitys.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UIAutoPilot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

// The hooks use Instance() unchecked, so they live exactly as long as the registered instance; a
// duplicate sets none.
Launch::Launch() {
  if (instance_) return;
  instance_ = this;
  ServiceHooks& hooks = ServiceHooks::Current();
  hooks.markInAD = [] { Launch::Instance()->InAD(true); };
  hooks.isDebug = [] { return Launch::Instance()->IsDebug(); };
  StartupHooks::Current().isInAD = [] { return Launch::Instance()->InAD(); };
}

Launch::~Launch() {
  if (instance_ != this) return;
  instance_ = nullptr;
  ServiceHooks& hooks = ServiceHooks::Current();
  hooks.markInAD = nullptr;
  hooks.isDebug = nullptr;
  StartupHooks::Current().isInAD = nullptr;
}

void Launch::Awake() {
  if (GameBoot* boot = GameBoot::Instance()) auto_ = boot->settings().autoplay;
  // The check keeps a pilot already on the object from being doubled.
  if (auto_ && !gameObject()->GetComponent<UIAutoPilot>()) gameObject()->AddComponent<UIAutoPilot>();
}

void Launch::Start() {
  // The engine reports one resume at start-up: the first stay begins now.
  Resumed();
  // Waiting for the end of the frame gives the other boot objects time to exist before Init looks
  // up GameManager. Unscaled time keeps the wait free of the time scale.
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

// The first resume after an advert uses up the flag and keeps dtIn. Entering at 10:00, seeing an
// advert at 10:05 and leaving at 10:10 thus reports 600 seconds.
void Launch::Resumed() {
  if (inAD_) {
    inAD_ = false;
    return;
  }
  dtIn = engine::Engine::Instance()->clock().Now();
}

// Reports even with the advert flag set, since no resume will follow.
void Launch::OnApplicationQuit() { LeaveEvent(); }

const char* Launch::LeavePage() {
  // The boot scene's loading screen and the song loading come first; then the page of the shown
  // panels' descriptions, the lowest rank winning (home, play, results, death).
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance(); loading && *loading->LeavePage())
    return loading->LeavePage();
  RhythmGameController* runner = RhythmGameController::Instance();
  if (runner && runner->IsLoadingSong()) return "Loading";
  const char* page = nullptr;
  int rank = 0;
  if (InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance())
    for (UIPanel* panel : root->ShownPanels()) {
      const char* own = panel->LeavePage();
      // Panels without a page are passed over, and a tie keeps the earlier panel. With ranks 2, 1,
      // 1 the second one wins.
      if (!*own || (page && panel->description().leaveRank >= rank)) continue;
      page = own;
      rank = panel->description().leaveRank;
    }
  return page ? page : "level";
}

void Launch::LeaveEvent() {
  engine::DateTime now = engine::Engine::Instance()->clock().Now();
  // The millisecond part may be negative and still comes out right: from 0.900 s to 3.100 s is
  // 3000 - 800 = 2200 ms, reported as 2 whole seconds.
  int64_t ms = (now.ToCivilSeconds() - dtIn.ToCivilSeconds()) * 1000 + (now.millisecond - dtIn.millisecond);
  int duration = static_cast<int>(ms / 1000);
  std::string page = LeavePage();
  AnalyticsUtility::UserSet_NewLastPage(page);

  GameCacheData* cache = GameCacheData::Instance();
  GameManager* gm = GameManager::Instance();
  int quitType = cache ? cache->levelQuitvalue : 0;
  std::string song = cache ? cache->PlayerPlayMusicID() : std::string();
  bool insideLevel = false;
  // No current song is reported as "none" with quit type 4, and no level quit is sent.
  if (song.empty()) {
    quitType = 4;
    song = "none";
  } else if (gm && gm->isStart && page == "level") {
    AnalyticsUtility::Track_Level_Quit(song, 4, cache ? cache->playLevelType : std::string());
    insideLevel = true;
  }
  bool isNew = gm ? gm->isDayNew() : false;
  // Read before SetIsFirstLeave below changes the stored mark, or the first leave would not be
  // seen as such.
  bool firstLeave = cache && cache->GetIsFirstLeave() == 0;
  AnalyticsUtility::Track_Leave_Game(insideLevel, duration, song, quitType, page, isNew, firstLeave);
  AnalyticsUtility::UserAdd_NewUserPlayTime(duration);
  if (cache) cache->SetIsFirstLeave();
}

}  // namespace trilane
