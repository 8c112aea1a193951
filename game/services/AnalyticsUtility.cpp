// The facade's state, the sending helpers, the super properties and the values read from the
// save store and start-up.
#include "game/services/AnalyticsUtility.h"

#include "game/data/GameCacheData.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/engine/Log.h"

namespace trilane {

// Gathers what the game reports and hands it to two services found anew at each call. An event
// travels as the shared `properties` map, filled by a Track_ operation and passed on by Send. A
// user property goes through SendUser in a map of its own, and a milestone goes through
// SendAttribution with no values. Super properties live in `dynamicPops`, which a registered
// callback reads whenever the service asks. The remaining helpers read the save store and fall
// back to 0, empty or "Normal" when there is none.
analytics::Properties AnalyticsUtility::properties;
DynamicProps AnalyticsUtility::dynamicPops;
// Shared by Send and SendUser, so whichever first finds no analytics service writes the line and
// the other stays quiet. Attribution has its own flag because either service can be absent alone.
bool AnalyticsUtility::warnedNoAnalytics_ = false;
bool AnalyticsUtility::warnedNoAttribution_ = false;

// Nothing is registered again here: the callback given to the service captures nothing and reads
// the static `dynamicPops`, so it returns the fresh defaults from its next call on.
void AnalyticsUtility::Reset() {
  properties.Clear();
  dynamicPops = DynamicProps();
  warnedNoAnalytics_ = false;
  warnedNoAttribution_ = false;
}

namespace {

// Linear search by role id, giving the first match. The result points into the store's own list,
// so use it at once and don't keep it across a change to `Roles`. Null means no store or no such
// role.
const RoleAssets* RoleNamed(const std::string& id) {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return nullptr;
  for (const RoleAssets& role : store->Roles)
    if (role.Name == id) return &role;
  return nullptr;
}

}  // namespace

// The lambdas capture nothing and call static operations, so the returned set can be kept as long
// as the store likes. They also translate between the two sides: the store speaks in theme ids and
// role ids, the events want scene numbers and role records. A store report for theme 1, for
// example, goes out as scene 3.
GameCacheData::Reports AnalyticsUtility::StoreReports() {
  GameCacheData::Reports reports;
  reports.UserAdd_Stars = [](int32_t stars) { UserAdd_Stars(stars); };
  reports.UserAdd_Coins = [](int32_t coins) { UserAdd_Coins(coins); };
  reports.UserAdd_Diamonds = [](int32_t diamonds) { UserAdd_Diamonds(diamonds); };
  reports.AttributionTrack_Skin = [](const std::string& roleId) { AttributionTrack_Skin(roleId); };
  reports.AttributionTrack_Skinuse = [] { AttributionTrack_Skinuse(); };
  // A theme the store reports as used is never marked as a try. Track_Scene_Use also updates the
  // "Scene" super property, so this one report changes what later events carry.
  reports.Scene_Use = [](int32_t themeId) { Track_Scene_Use(SceneNumberOfTheme(themeId), false); };
  reports.Scene_Get = [](int32_t unlocked, int32_t themeId, const std::string& cType) {
    Track_Scene_Get(unlocked, SceneNumberOfTheme(themeId), cType);
  };
  // The store passes just the id, while the event needs the whole role record. An id that matches
  // no role sends nothing.
  reports.Skin_TrialGet = [](const std::string& roleId) {
    if (const RoleAssets* role = RoleNamed(roleId)) Track_Skin_Get(*role, "Trial");
  };
  reports.Skin_TrialUse = [](const std::string& roleId) {
    if (const RoleAssets* role = RoleNamed(roleId)) Track_Skin_Use(*role, "Trial", "Trial");
  };
  reports.Skin_End = [] { Track_Skin_End(); };
  reports.Unclock_Suc = [](const std::string& name, const std::string& cType, int32_t scene) {
    Unclock_Suc(name, cType, scene);
  };
  // The store's report has no install-day flag, so it is read here, at the moment of the report.
  reports.Track_Ads_Banner = [](const std::string& adsType, const std::string& levelname) {
    Track_Ads_Banner(adsType, levelname, IsNewNow());
  };
  return reports;
}

// Passes the map as it stands and leaves it filled; the next Track_ operation clears it. An
// operation that skipped the clear would therefore send the previous event's values along with its
// own.
void AnalyticsUtility::Send(const char* eventName) {
  analytics::AnalyticsService* service = analytics::AnalyticsService::Instance();
  if (service == nullptr) {
    if (!warnedNoAnalytics_) engine::Log::Warning("Analytics: no analytics service runs; events are not recorded");
    warnedNoAnalytics_ = true;
    return;
  }
  service->Track(eventName, properties);
}

// Builds a one-entry map instead of using `properties`, so a user property can be sent while an
// event is being filled without disturbing it. `op` picks between overwriting, writing only the
// first time and adding to a number.
void AnalyticsUtility::SendUser(UserOp op, const char* name, analytics::PropertyValue value) {
  analytics::AnalyticsService* service = analytics::AnalyticsService::Instance();
  if (service == nullptr) {
    if (!warnedNoAnalytics_) engine::Log::Warning("Analytics: no analytics service runs; events are not recorded");
    warnedNoAnalytics_ = true;
    return;
  }
  analytics::Properties one{{name, std::move(value)}};
  switch (op) {
    case UserOp::Set: service->UserSet(one); break;
    case UserOp::SetOnce: service->UserSetOnce(one); break;
    case UserOp::Add: service->UserAdd(one); break;
  }
}

// Milestones carry their meaning in the event name alone, hence the empty value list. A missing
// service is reported once through its own flag.
void AnalyticsUtility::SendAttribution(const std::string& eventName) {
  analytics::AttributionService* service = analytics::AttributionService::Instance();
  if (service == nullptr) {
    if (!warnedNoAttribution_) engine::Log::Warning("Analytics: no attribution service runs; milestones are not sent");
    warnedNoAttribution_ = true;
    return;
  }
  service->SendEvent(eventName, {});
}

// ---- Super properties ----

void AnalyticsUtility::RegisterDynamicSuperProperties() {
  // Without a service this does nothing, but values already set stay in `dynamicPops` and are seen
  // once a later call registers the callback. The callback fetches the values when it is called,
  // not when it is registered.
  if (analytics::AnalyticsService* service = analytics::AnalyticsService::Instance())
    service->SetDynamicSuperProperties([] { return dynamicPops.GetDynamicSuperProperties(); });
}

// The value is stored before registering, so a service that calls back at once already gets the
// new one.
void AnalyticsUtility::SetSuperProperty(const std::string& name, analytics::PropertyValue value) {
  dynamicPops.Set(name, std::move(value));
  RegisterDynamicSuperProperties();
}

void AnalyticsUtility::GameMode(const std::string& mode) { SetSuperProperty("Mode", mode); }

void AnalyticsUtility::SetScene(int32_t id) { SetSuperProperty("Scene", id); }

// Scene numbers don't follow theme order: themes 1 and 2 map to 3 and 2, so adding 1 to the id
// would be wrong for theme 1. An unknown theme gives 0, which no real theme uses.
int32_t AnalyticsUtility::SceneNumberOfTheme(int32_t themeId) {
  switch (themeId) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
  }
}

// ---- Values from the store and start-up ----

bool AnalyticsUtility::IsNewNow() {
  // The install-day flag as start-up's day rollover registered it (GameManager::isDayNew).
  const analytics::PropertyValue* isNew = dynamicPops.Find("IsNew");
  // Two steps can come up empty: the property may not be registered yet, or may hold something
  // other than a bool. Both read as not new.
  const bool* flag = isNew != nullptr ? isNew->Get<bool>() : nullptr;
  return flag != nullptr && *flag;
}

std::string AnalyticsUtility::CurrentSong() {
  GameCacheData* store = GameCacheData::Instance();
  return store != nullptr ? store->PlayerPlayMusicID() : std::string();
}

// 0 means no store or no table row for the song. IsLevelMilestone relies on that and rejects 0.
int32_t AnalyticsUtility::LevelIdOf(const std::string& name) {
  GameCacheData* store = GameCacheData::Instance();
  const datatable_level* row = store != nullptr ? store->GetMusicInfoItem(name) : nullptr;
  return row != nullptr ? row->id : 0;
}

// The order of the checks decides: any nonzero `GamePattern` reports "Endless" even if the
// challenge pattern is 1 as well.
std::string AnalyticsUtility::LevelMode() {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return "Normal";
  if (store->GamePattern != 0) return "Endless";
  if (store->ChallengeLevelPattern() == 1) return "Challenge";
  return "Normal";
}

// Counts songs in the table with at least 3 star-crowns. Four songs with 3, 2, 5 and 0 give 2. The
// whole table is walked on each call.
int32_t AnalyticsUtility::LevelWin() {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return 0;
  int32_t n = 0;
  for (const datatable_level& row : store->allMusicInfoItmes)
    if (store->GetMusicStarCrownCount(row.musicPath) >= 3) ++n;
  return n;
}

int32_t AnalyticsUtility::Times(const std::string& name) {
  GameCacheData* store = GameCacheData::Instance();
  return store != nullptr ? store->GetLevelStartSum(name) : 0;
}

// The level runner of this build runs no pass yet and there is no HUD: both read as the values the
// events define for "no running level" and "no HUD".
int32_t AnalyticsUtility::RunningLevelStar() { return 0; }
int32_t AnalyticsUtility::HudEnergy() { return 0; }

// Only an unlock value of exactly 1 counts as owned; any other value is left out.
int32_t AnalyticsUtility::OwnedRoleCount() {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr) return 0;
  int32_t n = 0;
  for (const RoleAssets& role : store->Roles)
    if (store->GetRoleUnlock(role.Name) == 1) ++n;
  return n;
}

}  // namespace trilane
