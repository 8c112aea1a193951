// User properties, each sent as a one-entry map.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"

namespace trilane {

namespace {

// Without a running engine this gives a default DateTime, so the time properties are still sent,
// but not with a real time.
engine::DateTime Now() {
  engine::Engine* e = engine::Engine::Instance();
  return e != nullptr ? e->clock().Now() : engine::DateTime{};
}

std::string AppVersion() { return TRILANE_VERSION; }

}  // namespace

void AnalyticsUtility::UserSetOnce_First_LoginTime() { SendUser(UserOp::SetOnce, "First_LoginTime", Now()); }
// Sends the same text as UserSet_NowVersion with a different operation: SetOnce keeps the first
// value received, while Set replaces it on each call. The pair shows which version a player began
// with and which one runs now.
void AnalyticsUtility::UserSetOnce_FirstVersion() { SendUser(UserOp::SetOnce, "FirstVersion", AppVersion()); }

// Without an analytics service the model is an empty string; the call to SendUser is made either
// way.
void AnalyticsUtility::UserSet_PhoneModel() {
  analytics::AnalyticsService* service = analytics::AnalyticsService::Instance();
  SendUser(UserOp::Set, "PhoneModel", service != nullptr ? service->DeviceModel() : std::string());
}

void AnalyticsUtility::UserSet_OSVersion() {
  analytics::AnalyticsService* service = analytics::AnalyticsService::Instance();
  SendUser(UserOp::Set, "OSVersion", service != nullptr ? service->OsVersion() : std::string());
}

void AnalyticsUtility::UserSet_NowVersion() { SendUser(UserOp::Set, "NowVersion", AppVersion()); }

// The stored theme is translated to a scene number by SceneNumberOfTheme. Without a store, theme 0
// is translated.
void AnalyticsUtility::UserSet_Scene() {
  GameCacheData* store = GameCacheData::Instance();
  SendUser(UserOp::Set, "Scene", SceneNumberOfTheme(store != nullptr ? store->PlayerDefaultTheme() : 0));
}

void AnalyticsUtility::UserSet_last_game_start_time() { SendUser(UserOp::Set, "last_game_start_time", Now()); }

void AnalyticsUtility::UserSet_Latest_Source(const std::string& status) {
  SendUser(UserOp::Set, "Latest_Source", status);
}

// Sent only while IsNewNow holds, so the property stays at the last page seen as a new player.
void AnalyticsUtility::UserSet_NewLastPage(const std::string& page) {
  if (IsNewNow()) SendUser(UserOp::Set, "NewLastPage", page);
}

void AnalyticsUtility::UserAdd_OpenNum() { SendUser(UserOp::Add, "OpenNum", 1); }

// Raises two counters, the user property and the store's own login day number. Without a store
// only the first one moves. Nothing here checks the date, so the caller must call this once per
// day.
void AnalyticsUtility::UserAdd_PlayDays() {
  SendUser(UserOp::Add, "PlayDays", 1);
  if (GameCacheData* store = GameCacheData::Instance()) store->LoginDayNumber(store->LoginDayNumber() + 1);
}

void AnalyticsUtility::UserAdd_Coins(int32_t change) { SendUser(UserOp::Add, "Coins", change); }
void AnalyticsUtility::UserAdd_Diamonds(int32_t change) { SendUser(UserOp::Add, "Diamonds", change); }
void AnalyticsUtility::UserAdd_Stars(int32_t gained) { SendUser(UserOp::Add, "Stars", gained); }

void AnalyticsUtility::UserAdd_NewUserPlayTime(int32_t seconds) {
  if (IsNewNow()) SendUser(UserOp::Add, "NewUserPlayTime", seconds);
}

// Checks the song's play count but does not change it. It must run before the play is recorded, or
// the first play would not be counted; until then each further call adds 1 again.
void AnalyticsUtility::UserAdd_NewUserLevels(const std::string& song) {
  GameCacheData* store = GameCacheData::Instance();
  if (IsNewNow() && store != nullptr && store->GetPlayLevel(song) == 0) SendUser(UserOp::Add, "NewUserLevels", 1);
}

// Counts a song once: the mark is tested, the property raised, then the mark set, so a second win
// of the same song returns early. Wins after the player stops being new neither count nor set the
// mark.
void AnalyticsUtility::UserAdd_NewUserLevelsWin(const std::string& song) {
  GameCacheData* store = GameCacheData::Instance();
  if (!IsNewNow() || store == nullptr || store->GetNewUserLevelsWin(song) != 0) return;
  SendUser(UserOp::Add, "NewUserLevelsWin", 1);
  store->SetNewUserLevelsWin(song, 1);
}

// Like UserAdd_NewUserLevels, this relies on its caller to update the song's entry count
// afterwards, but it applies to all players.
void AnalyticsUtility::UserAdd_LevelsIn(const std::string& song) {
  GameCacheData* store = GameCacheData::Instance();
  if (store != nullptr && store->GetLevelsIn(song) == 0) SendUser(UserOp::Add, "LevelsIn", 1);
}

// Keeps a mark separate from the one for new players, so a new player's first win of a song can
// count in both properties.
void AnalyticsUtility::UserAdd_LevelsWin(const std::string& song) {
  GameCacheData* store = GameCacheData::Instance();
  if (store == nullptr || store->GetLevelsWin(song) != 0) return;
  SendUser(UserOp::Add, "LevelsWin", 1);
  store->SetLevelsWin(song, 1);
}

void AnalyticsUtility::UserAdd_RvAdsNum() { SendUser(UserOp::Add, "RvAdsNum", 1); }
void AnalyticsUtility::UserAdd_InterAdsNum() { SendUser(UserOp::Add, "InterAdsNum", 1); }

}  // namespace trilane
