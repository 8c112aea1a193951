// Economy and unlock events: gold, song unlocks, themes, roles and asset downloads.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "platform/catalog/LoadError.h"

namespace trilane {

namespace {

// "Name" of the theme events: the current song, "null" when there is none.
std::string SongOrNull(const std::string& song) { return song.empty() ? std::string("null") : song; }

// "CType" of "Skin_Get" by the role's unlock type (RoleUnlockType 1 to 8).
constexpr const char* kSkinTypeByUnlock[] = {"", "Gold", "AD", "AD", "Loginfree", "Ticket", "Loginfree", "Chris", "Chris"};

}  // namespace

// The balance and the amount come from the caller; the store is not asked for either. "Levelid" is
// looked up from `name`, and is 0 when the song has no table row.
void AnalyticsUtility::Track_Coins_Get(int32_t coinAll, int32_t coinNum, const std::string& cType,
                                       const std::string& name, bool isDouble) {
  properties.Clear();
  properties.Set("CoinAll", coinAll);
  properties.Set("CoinNum", coinNum);
  properties.Set("CType", cType);
  properties.Set("IsDouble", isDouble);
  properties.Set("IsNew", IsNewNow());
  properties.Set("Levelid", LevelIdOf(name));
  properties.Set("Name", name);
  Send("Coins_Get");
}

// Unlike the gold gain event, this sends no "Levelid" and no "IsDouble".
void AnalyticsUtility::Track_Coins_Use(int32_t coinAll, int32_t scene, int32_t coinNum, const std::string& cType,
                                       const std::string& name) {
  properties.Clear();
  properties.Set("CoinAll", coinAll);
  properties.Set("CoinNum", coinNum);
  properties.Set("CType", cType);
  properties.Set("IsNew", IsNewNow());
  properties.Set("Name", name);
  Send("Coins_Use");
}

// The key is "Scenes" in both unlock events but "Scene" in the theme events, so one can't stand in
// for the other when the data is read.
void AnalyticsUtility::Unclock_Suc(const std::string& name, const std::string& cType, int32_t scene) {
  properties.Clear();
  properties.Set("Name", name);
  properties.Set("CType", cType);
  properties.Set("Scenes", scene);
  properties.Set("IsNew", IsNewNow());
  Send("Unclock_Suc");
}

// Carries the same keys as the success event, so the two can be compared directly; keep them in
// step when adding a value.
void AnalyticsUtility::Unclock_Fail(const std::string& name, const std::string& cType, int32_t scene) {
  properties.Clear();
  properties.Set("Name", name);
  properties.Set("CType", cType);
  properties.Set("Scenes", scene);
  properties.Set("IsNew", IsNewNow());
  Send("Unclock_Fail");
}

// `scene` is the analytics number and not the theme id; callers convert it first with
// SceneNumberOfTheme.
void AnalyticsUtility::Track_Scene_Get(int32_t coinAll, int32_t scene, const std::string& cType) {
  properties.Clear();
  properties.Set("CoinAll", coinAll);
  properties.Set("CType", cType);
  properties.Set("Scene", scene);
  properties.Set("Name", SongOrNull(CurrentSong()));
  properties.Set("IsNew", IsNewNow());
  Send("Scene_Get");
}

void AnalyticsUtility::Track_Scene_Use(int32_t scene, bool isTry) {
  properties.Clear();
  properties.Set("Scene", scene);
  properties.Set("IsTry", isTry);
  properties.Set("IsNew", IsNewNow());
  properties.Set("Name", SongOrNull(CurrentSong()));
  Send("Scene_Use");
  // Comes after Send, so the super property changes only once this event has been handed over.
  // Later events then carry the new scene. SetSuperProperty doesn't touch `properties`.
  SetScene(scene);
}

void AnalyticsUtility::Track_Skin_Get(const RoleAssets& role, const std::string& page) {
  GameCacheData* store = GameCacheData::Instance();
  const auto unlock = static_cast<int32_t>(role.UnlockType);
  // The range check keeps the index inside the nine-entry table, whose entry 0 is only a filler so
  // that unlock types index it directly. Type 5 gives "Ticket"; a value outside 1 to 8 gives an
  // empty text.
  std::string cType = unlock >= 1 && unlock <= 8 ? kSkinTypeByUnlock[unlock] : "";
  // A running trial overrides the role's normal type: a role of type 1 reports "Trial" instead of
  // "Gold" while it is the store's trial role and the trial state is 1. Both conditions are
  // needed, as the name alone doesn't show that the trial is on.
  if (store != nullptr && role.Name == store->onTrialName && store->NewRoleOnTrialData() == 1) cType = "Trial";
  const std::string song = CurrentSong();
  properties.Clear();
  properties.Set("SkinNum", OwnedRoleCount());
  properties.Set("CType", cType);
  properties.Set("Skin", role.Name);
  properties.Set("Page", page);
  properties.Set("Name", song);
  properties.Set("Levelid", LevelIdOf(song));
  properties.Set("IsNew", IsNewNow());
  Send("Skin_Get");
}

// `cType` is the caller's and is not derived from the role, so a trial shows here only if the
// caller says so, as the store's trial report does.
void AnalyticsUtility::Track_Skin_Use(const RoleAssets& role, const std::string& page, const std::string& cType) {
  properties.Clear();
  properties.Set("SkinNum", OwnedRoleCount());
  properties.Set("CType", cType);
  properties.Set("Skin", role.Name);
  properties.Set("Page", page);
  properties.Set("Name", CurrentSong());
  properties.Set("IsNew", IsNewNow());
  Send("Skin_Use");
}

// Names neither the role nor its type. With no current song "Name" is empty here, where the theme
// events would send "null".
void AnalyticsUtility::Track_Skin_End() {
  properties.Clear();
  properties.Set("Name", CurrentSong());
  properties.Set("IsNew", IsNewNow());
  Send("Skin_End");
}

void AnalyticsUtility::Track_Resource_Update(int32_t state, int32_t type, const std::string& name, int64_t size,
                                             const catalog::LoadError* error) {
  // The desktop catalogue reads local files and pack folders, so a failure never carries a web
  // response: its code stays -1 and its message is the failure's own text.
  properties.Clear();
  properties.Set("State", state);
  properties.Set("Type", type);
  properties.Set("Name", name);
  properties.Set("Size", size);
  properties.Set("ErrorCode", int64_t{-1});
  // A null pointer and an error object that holds no failure both give an empty message, so
  // callers may pass either for a success.
  properties.Set("ErrorMessage", error != nullptr && error->IsError() ? error->message : std::string());
  properties.Set("ErrorUrl", "");
  Send("Resource_Update");
}

}  // namespace trilane
