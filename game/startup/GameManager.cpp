/*
 * Drives start-up as a chain in which each link calls or arms the next. Init does the day
 * bookkeeping, starts the adverts and asks for the catalogue; its completion starts the data
 * tables, and Update polls until both are loaded. The last link prepares the cache, reports the
 * login and travels to the level. RefreshDay must run before InitSDK, which reads its counters. On
 * the way to the level, a missing cache, level row or scene switcher is logged and ends the
 * travel.
 */
#include "game/startup/GameManager.h"

#include "game/data/DataCfg.h"
#include "game/data/GameCacheData.h"
#include "game/data/bd_const.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/play/RhythmGameController.h"
#include "game/services/ADUtility.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceHooks.h"
#include "game/startup/AAManager.h"
#include "game/startup/GameBoot.h"
#include "game/startup/DeviceDate.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/SwitchSceneUtility.h"
#include "game/ui/StartupHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane {

// A second instance returns before touching the hooks, so they stay tied to the first. The
// isDayNew hook uses Instance() unchecked, which holds because the destructor clears the hook.
GameManager::GameManager() {
  if (instance_) return;
  instance_ = this;
  ServiceHooks::Current().isGameManagerUp = [] { return true; };
  StartupHooks::Current().isDayNew = [] { return GameManager::Instance()->isDayNew(); };
}

// A duplicate must not clear what the first instance set up.
GameManager::~GameManager() {
  if (instance_ != this) return;
  instance_ = nullptr;
  ServiceHooks::Current().isGameManagerUp = nullptr;
  StartupHooks::Current().isDayNew = nullptr;
}

// RefreshDay comes early because the loading bar asks loginTime() whether to keep room for the
// opening advert.
void GameManager::Init() {
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->ShowInit();
  RefreshDay();
  if (ADUtility* ads = ADUtility::Instance()) ads->InitAD();
  InitAA();
}

namespace {

// A stored day-rollover date; a text that is not a date counts as never stored (and is then
// written anew), where a device's date parser would have stopped the game.
std::optional<engine::DateTime> StoredDay(const PrefStore& store, const keys::Text& key) {
  std::string text = store.Read(key);
  if (text.empty()) return std::nullopt;
  auto date = DeviceDate::Parse(text);
  if (!date)
    engine::Log::Warning(
        engine::Format("{0} holds \"{1}\", which is not a date; reading it as never set", std::string(key.name), text));
  return date;
}

}  // namespace

// Each call counts as one start, since it raises the stored login count.
void GameManager::RefreshDay() {
  if (!engine::PlayerPrefs::Instance()) {
    engine::Log::Error("RefreshDay without a preference store");
    return;
  }
  // One clock reading serves both day comparisons, so a midnight in between cannot split the
  // result.
  const engine::DateTime now = engine::Engine::Instance()->clock().Now();
  const std::string today = DeviceDate::ShortDate(now);

  PrefStore store;
  loginTime_ = store.Read(keys::LoginTime);
  // On the very first start the stored count is 0: the first day is written and loginTime_ becomes
  // 1, the value InitSDK tests for its set-once properties.
  if (loginTime_ == 0) store.Write(keys::LoginFirstDay, today);
  ++loginTime_;
  store.Write(keys::LoginTime, loginTime_);

  // Read back after the write above, so a first start finds today here. A missing or unreadable
  // date is replaced by today, which makes the player count as new again.
  std::optional<engine::DateTime> firstDay = StoredDay(store, keys::LoginFirstDay);
  if (!firstDay) {
    store.Write(keys::LoginFirstDay, today);
    firstDay = now.Date();
  }
  // The first day itself gives 0. A clock set back before it gives a negative difference, which
  // still counts as new.
  isDayNew_ = DeviceDate::DaysSince(now, *firstDay) <= 0;
  AnalyticsUtility::SetSuperProperty("IsNew", isDayNew_);

  std::optional<engine::DateTime> dayFirst = StoredDay(store, keys::LoginDayFirstTime);
  // With yesterday stored the difference is 1, so today is written and the flag set. A second
  // start today gets 0 and leaves the key alone.
  if (!dayFirst || DeviceDate::DaysSince(now, *dayFirst) >= 1) {
    store.Write(keys::LoginDayFirstTime, today);
    isDayFirst_ = true;
  } else {
    isDayFirst_ = false;
  }
}

void GameManager::InitAA() {
  AAManager* aa = AAManager::Instance();
  // Without the manager no callback would come, so the chain is carried on by hand.
  if (!aa) {
    engine::Log::Error("No AAManager in the boot scene");
    OnAAInitCompleted();
    return;
  }
  // Connected before AAInit, so that a completion reported from inside that call is not missed.
  aa->onAAInitCompleted.push_back([this] { OnAAInitCompleted(); });
  aa->AAInit();
}

void GameManager::OnAAInitCompleted() { InitDataTables(); }

void GameManager::InitDataTables() {
  bd_const::Init();
  DataCfg::Init();
  // Empty means the tables were not asked for yet, false that they are loading, true that the next
  // step was taken. Setting false arms Update.
  dataTableFlag = false;
}

void GameManager::Update() {
  if (!dataTableFlag.has_value() || *dataTableFlag) return;
  if (!bd_const::hasInit || !DataCfg::hasInit()) return;
  // Set before the call, so later frames do not run the step again.
  dataTableFlag = true;
  OnDataTablesInitCompleted();
}

void GameManager::OnDataTablesInitCompleted() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Error("No GameCacheData in the boot scene: start-up cannot go on");
    return;
  }
  // The fallback and the song lookups below work on the cache, so its data must be in place first.
  cache->InitData();
  // A current song that left the table or was disabled gives way to the guide song for good.
  cache->StorePlayMusicFallback();
  // --song: a launch option for testing, stored as the current song before the travel.
  if (GameBoot* boot = GameBoot::Instance(); boot && !boot->settings().song.empty()) {
    const std::string& song = boot->settings().song;
    // The row's own path must match too, so a row returned for another song is not taken as the
    // requested one.
    if (const datatable_level* row = cache->GetMusicInfo(song); row && row->musicPath == song)
      cache->SetPlayMusic(song);
    else
      engine::Log::Warning(engine::Format("--song {0}: no such song in the level table; playing the current one", song));
  }
  InitSDK();
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->HideInit();
  // A value other than 0 enters the stored song as "login"; 0 reports the guide song and sets the
  // analytics scene from the default theme.
  if (cache->ExternalGuide() != 0) {
    cache->playLevelType = "login";
    AnalyticsUtility::Track_Level_In(cache->PlayerPlayMusicID(), isDayNew_, "login", "Normal");
  } else {
    cache->playLevelType = "guide";
    cache->LastNameID(cache->ExternalResurrectionGuide() != 0 ? "None" : "New");
    AnalyticsUtility::SetScene(AnalyticsUtility::SceneNumberOfTheme(cache->PlayerDefaultTheme()));
    AnalyticsUtility::Track_Level_In(cache->GuideMusicName, isDayNew_, "guide", "Normal");
  }
  GotoLevel();
}

// Without GameServices the identity and auto-tracking are skipped, while the analytics calls below
// are still made, with login type "App" and push id 0.
void GameManager::InitSDK() {
  GameServices* services = GameServices::Instance();
  if (services) {
    // The device's identifier on the desktop is the game's own pseudonymous install id.
    services->attribution().SetCustomerUserId(services->analytics().DistinctId());
    services->analytics().EnableAutoTrack(analytics::AutoTrackEvents::All());
  }
  if (loginTime_ == 1) {
    AnalyticsUtility::UserSetOnce_First_LoginTime();
    AnalyticsUtility::UserSetOnce_FirstVersion();
  }
  if (isDayFirst_) AnalyticsUtility::UserAdd_PlayDays();
  AnalyticsUtility::UserSet_PhoneModel();
  AnalyticsUtility::UserSet_OSVersion();
  AnalyticsUtility::UserSet_NowVersion();
  AnalyticsUtility::UserSet_Scene();
  AnalyticsUtility::UserSet_last_game_start_time();
  AnalyticsUtility::UserAdd_OpenNum();
  std::string loginType = "App";
  int pushId = 0;
  if (services && services->notifications().OpenedFrom()) {
    loginType = "Push";
    pushId = services->notifications().OpenedFrom()->id;
  }
  GameCacheData* cache = GameCacheData::Instance();
  AnalyticsUtility::Track_Login(isDayNew_, isDayFirst_, loginType, pushId, cache ? cache->LoginDayNumber() : 0);
  // From here LoadingUIPanel no longer names the leave page, and Launch may report a leave from
  // the level as a level quit too.
  isStart = true;
  // The social SDK takes no set-up on the desktop.
  engine::Log::Info("Social SDK initialised");
}

// Both travels call this; the cleared pointer makes a second call do nothing.
void GameManager::DestroyBootCamera() {
  if (cameraWeDontUse) {
    engine::GameObject::Destroy(cameraWeDontUse);
    cameraWeDontUse = nullptr;
  }
}

// The song's table row names the scene to load, so the cache must be filled before this is called.
void GameManager::GotoLevel() {
  GameCacheData* cache = GameCacheData::Instance();
  const datatable_level* row = cache ? cache->GetMusicInfo(cache->PlayerPlayMusicID()) : nullptr;
  if (!row) {
    engine::Log::Error("GotoLevel: the song to play is not in the level table");
    return;
  }
  SwitchSceneUtility* switcher = SwitchSceneUtility::Instance();
  if (!switcher) {
    engine::Log::Error("GotoLevel before the scene switcher exists");
    return;
  }
  switcher->SwitchTo(
      row->scene, [](const std::string&) {
        if (LoadingUIPanel* l = LoadingUIPanel::Instance()) l->Show(false);
      },
      [](const std::string&, float) {
        // The scene switch's own fraction is dropped. Progress refuses values below the highest so
        // far, so passing 1 here would leave no room for the song's loading.
        if (LoadingUIPanel* l = LoadingUIPanel::Instance()) l->Progress(0);
      },
      [this](const std::string&) {
        DestroyBootCamera();
        if (RhythmGameController* runner = RhythmGameController::Instance()) runner->Init();
      });
}

// Unlike GotoLevel, this feeds the real fraction to the bar and hides the loading screen itself
// once the scene is there.
void GameManager::GotoMenu() {
  SwitchSceneUtility* switcher = SwitchSceneUtility::Instance();
  if (!switcher) return;
  switcher->SwitchTo(
      menuSceneName, [](const std::string&) {
        if (LoadingUIPanel* l = LoadingUIPanel::Instance()) l->Show(false);
      },
      [](const std::string&, float p) {
        if (LoadingUIPanel* l = LoadingUIPanel::Instance()) l->Progress(p);
      },
      [this](const std::string&) {
        if (LoadingUIPanel* l = LoadingUIPanel::Instance()) l->Hide(false, true);
        DestroyBootCamera();
      });
}

}  // namespace trilane
