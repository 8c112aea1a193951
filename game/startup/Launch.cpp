#include "game/startup/Launch.h"

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/Utilitys.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

namespace {
// The panel root's slots of the panels the leave report looks at.
constexpr int kHudSlot = 0;
constexpr int kHomeSlot = 1;
constexpr int kSettlementSlot = 6;
}  // namespace

Launch::Launch() {
  if (!instance_) instance_ = this;
}

Launch::~Launch() {
  if (instance_ == this) instance_ = nullptr;
}

void Launch::Awake() {
  if (GameBoot* boot = GameBoot::Instance()) auto_ = boot->settings().autoplay;
  if (auto_ && !gameObject()->GetComponent<UIAutoPilot>()) gameObject()->AddComponent<UIAutoPilot>();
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
  // Only panels that exist are asked: asking the root for one would create it.
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  auto shown = [root](int slot, engine::GameObject* object) {
    return root && root->createdCount(slot) > 0 && object && object->activeInHierarchy();
  };
  if (root && root->createdCount(kHomeSlot) > 0) {
    InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
    if (home && shown(kHomeSlot, home->gameObject())) return "Start";
  }
  InternalUIController* hud = root && root->createdCount(kHudSlot) > 0 ? root->GetInternalUIController() : nullptr;
  if (hud && hud->isStay) return "Stay";
  if (runner && hud && hud->isInsertScreen) return "inter";
  if (root && root->createdCount(kSettlementSlot) > 0) {
    SettlementUIPanel* settle = root->GetSettlementUIPanel();
    if (settle && shown(kSettlementSlot, settle->gameObject())) return "settle";
  }
  // The death panel ("Revive") joins with the revive.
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
