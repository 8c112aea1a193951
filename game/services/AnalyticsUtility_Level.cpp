// Level events: the launch, level entries, starts, quits, results, misses, revives, leaving the
// app and loading times.
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/ServiceHooks.h"

namespace trilane {

// Puts the mode back to "Normal" and refreshes the two running totals before Send, so the Login
// event goes out after they are up to date. The totals come from the store and from LevelWin,
// while the event's own values are the caller's.
void AnalyticsUtility::Track_Login(bool isNew, bool isfirstlogin, const std::string& logType, int32_t pushID,
                                   int32_t loginDay) {
  GameCacheData* store = GameCacheData::Instance();
  GameMode("Normal");
  SetSuperProperty("levelwin", LevelWin());
  SetSuperProperty("levelin", store != nullptr ? store->GameLevelInSumNumber() : 0);
  properties.Clear();
  properties.Set("IsNew", isNew);
  properties.Set("Isfirstlogin", isfirstlogin);
  properties.Set("LogType", logType);
  properties.Set("PushID", pushID);
  properties.Set("LoginDay", loginDay);
  Send("Login");
}

// Does more than report: it records the entry type, raises the entry counter and marks the song as
// entered. Calling it twice for one entry would count that entry twice. Track_Level_Start,
// Track_Level_Victory and Track_Level_Fail read the entry type left here, so this has to run
// before them.
void AnalyticsUtility::Track_Level_In(const std::string& name, bool isNew, const std::string& inType,
                                      const std::string& mode) {
  GameCacheData* store = GameCacheData::Instance();
  const int32_t levelId = LevelIdOf(name);
  int32_t levelIn = 0;
  if (store != nullptr) {
    store->playLevelType = inType;
    // The new total is written back and also kept in levelIn for the super property below. A
    // stored 4 becomes 5 in both places; without a store nothing is counted and the super property
    // is 0.
    levelIn = store->GameLevelInSumNumber() + 1;
    store->GameLevelInSumNumber(levelIn);
  }
  // The super properties are switched to the new level before Send, so that Level_In is not sent
  // with the previous level's values.
  SetSuperProperty("Levelid", levelId);
  SetSuperProperty("Name", name);
  SetSuperProperty("levelin", levelIn);
  GameMode(mode);

  properties.Clear();
  properties.Set("Name", name);
  properties.Set("Levelid", levelId);
  properties.Set("IsNew", isNew);
  properties.Set("InType", inType);
  properties.Set("LastName", store != nullptr ? store->LastNameID() : std::string());
  properties.Set("Times", Times(name));
  properties.Set("LevelWin", LevelWin());
  properties.Set("IsDailyFirst", store != nullptr && store->GetLevelInDailyFirstTime());
  // The mark is read before it is set, and the answer is kept in isFirst. Reading it again after
  // SetFristIn would no longer tell a first entry from a later one. Without a store the entry is
  // reported as not first.
  const bool isFirst = store != nullptr && store->GetFristIn(name) == 0;
  if (isFirst) store->SetFristIn(name);
  properties.Set("IsFirst", isFirst);
  Send("Level_In");

  // Reuses the id computed at the top, so the attribution side and the Level_In event name the
  // same level.
  AttributionTrack_Level(levelId);
}

// InType is not a parameter: it is the type Track_Level_In stored for this entry, or an empty
// string without a store. Starting a level without that call reports the type of an earlier entry.
void AnalyticsUtility::Track_Level_Start(const std::string& name, bool isNew) {
  GameCacheData* store = GameCacheData::Instance();
  properties.Clear();
  properties.Set("Name", name);
  properties.Set("Levelid", LevelIdOf(name));
  properties.Set("InType", store != nullptr ? store->playLevelType : std::string());
  properties.Set("Times", Times(name));
  properties.Set("IsNew", isNew);
  properties.Set("Mode", LevelMode());
  Send("Level_Start");
}

// Takes InType from the caller instead of the stored type. It also leaves the quit type in the
// store's levelQuitvalue, which happens before the event is built.
void AnalyticsUtility::Track_Level_Quit(const std::string& name, int32_t type, const std::string& inType) {
  GameCacheData* store = GameCacheData::Instance();
  int32_t duration = 0;
  if (store != nullptr) {
    store->levelQuitvalue = type;
    // Seconds between the stored entry time and the store's clock. Entering at 12:00:00 and
    // quitting at 12:01:35 gives 95. If the entry time lies after now, for instance because the
    // clock was set back, the negative difference is reported as 0.
    const int64_t seconds = store->Now().ToCivilSeconds() - store->levelInTime.ToCivilSeconds();
    duration = static_cast<int32_t>(seconds > 0 ? seconds : 0);
  }
  properties.Clear();
  properties.Set("InType", inType);
  // Star and Energy are taken from the running level and the HUD, so this has to be called while
  // those still show the level being left.
  properties.Set("Star", RunningLevelStar());
  properties.Set("Levelid", LevelIdOf(name));
  properties.Set("Name", name);
  properties.Set("Type", type);
  properties.Set("Times", Times(name));
  properties.Set("Energy", HudEnergy());
  properties.Set("Duration", duration);
  properties.Set("Mode", LevelMode());
  properties.Set("IsNew", IsNewNow());
  Send("Level_Quit");
}

void AnalyticsUtility::Track_Level_Victory(const LevelVictoryReport& r) {
  GameCacheData* store = GameCacheData::Instance();
  // Refreshes the win total ahead of Send. It reflects this victory only if the win was recorded
  // before this method is called, because nothing here raises it.
  SetSuperProperty("levelwin", LevelWin());
  properties.Clear();
  properties.Set("Name", r.name);
  properties.Set("Levelid", LevelIdOf(r.name));
  properties.Set("Star", r.star);
  properties.Set("Times", Times(r.name));
  properties.Set("Energy", r.energy);
  properties.Set("IsEnergy", r.isEnergy);
  properties.Set("Duration", r.duration);
  properties.Set("Miss", r.miss);
  properties.Set("MissTimes", r.missTimes);
  properties.Set("MissDouble", r.missDouble);
  properties.Set("Revive", r.revive);
  properties.Set("InType", store != nullptr ? store->playLevelType : std::string());
  properties.Set("LevelWin", LevelWin());
  properties.Set("IsFirst", r.isFirst);
  properties.Set("Mode", LevelMode());
  properties.Set("IsNew", IsNewNow());
  Send("Level_Victory");
}

// Leaves the levelwin super property alone, since a failure adds no win. Compared with
// Track_Level_Victory it adds Rate, Type and Scores and has no IsFirst.
void AnalyticsUtility::Track_Level_Fail(const LevelFailReport& r) {
  GameCacheData* store = GameCacheData::Instance();
  properties.Clear();
  properties.Set("Name", r.name);
  properties.Set("Star", r.star);
  properties.Set("Levelid", LevelIdOf(r.name));
  properties.Set("Times", Times(r.name));
  properties.Set("Energy", r.energy);
  properties.Set("IsEnergy", r.isEnergy);
  properties.Set("Duration", r.duration);
  properties.Set("Rate", r.rate);
  properties.Set("Type", r.type);
  properties.Set("Scores", r.scores);
  properties.Set("Miss", r.miss);
  properties.Set("MissTimes", r.missTimes);
  properties.Set("MissDouble", r.missDouble);
  properties.Set("Revive", r.revive);
  properties.Set("InType", store != nullptr ? store->playLevelType : std::string());
  properties.Set("LevelWin", LevelWin());
  properties.Set("Mode", LevelMode());
  properties.Set("IsNew", IsNewNow());
  Send("Level_Fail");
}

void AnalyticsUtility::Track_Level_MIss(const LevelMissReport& r) {
  properties.Clear();
  properties.Set("Name", r.name);
  properties.Set("Levelid", LevelIdOf(r.name));
  properties.Set("Star", r.star);
  properties.Set("Times", Times(r.name));
  properties.Set("Energy", r.energy);
  properties.Set("IsEnergy", r.isEnergy);
  properties.Set("Duration", r.duration);
  properties.Set("Rate", r.rate);
  properties.Set("Type", r.type);
  properties.Set("IsDouble", r.isDouble);
  properties.Set("MissTimes", r.missTimes);
  properties.Set("InType", r.inType);
  properties.Set("IsNew", IsNewNow());
  Send("Level_MIss");
}

// Sends only the song name, without a Levelid among its own properties.
void AnalyticsUtility::Track_Level_Revive(const std::string& name, const std::string& reviveType) {
  properties.Clear();
  properties.Set("Name", name);
  properties.Set("ReviveType", reviveType);
  properties.Set("IsNew", IsNewNow());
  Send("Level_Revive");
}

// IsNew is the caller's value here, as in the star and leave events, whereas the result events ask
// IsNewNow when they are sent.
void AnalyticsUtility::Track_Settle_Quit(const std::string& name, const std::string& sqType,
                                         const std::string& inType, bool isNew) {
  properties.Clear();
  properties.Set("Name", name);
  properties.Set("SqType", sqType);
  properties.Set("InType", inType);
  properties.Set("IsNew", isNew);
  Send("Settle_Quit");
}

void AnalyticsUtility::Track_Star_Get(int32_t coinAll, int32_t coinNum, const std::string& cType, bool isNew,
                                      const std::string& name) {
  properties.Clear();
  properties.Set("CoinAll", coinAll);
  properties.Set("CoinNum", coinNum);
  properties.Set("CType", cType);
  properties.Set("IsNew", isNew);
  properties.Set("Name", name);
  properties.Set("Levelid", LevelIdOf(name));
  Send("Star_Get");
}

// Everything sent is supplied by the caller, so the method works without a store. The page goes
// out under the key "Leave_Page".
void AnalyticsUtility::Track_Leave_Game(bool insideLevel, int32_t duration, const std::string& name, int32_t type,
                                        const std::string& page, bool isNew, bool isFirstLeave) {
  properties.Clear();
  properties.Set("Duration", duration);
  properties.Set("IsNew", isNew);
  properties.Set("Name", name);
  properties.Set("Type", type);
  properties.Set("IsFirstLeave", isFirstLeave);
  properties.Set("Leave_Page", page);
  Send("Leave_Game");
}

void AnalyticsUtility::Track_Loading(int32_t time, const std::string& ctype) {
  // Loading reports start once the store and the game manager exist (the loading screen hides
  // itself once when it is created, before either may).
  if (GameCacheData::Instance() == nullptr || !ServiceHooks::Current().IsGameManagerUp()) return;
  // Only the exact text "LevelIn" counts as loading a level and is reported with the current song
  // and its id. Any other ctype is sent as Name "Login" with Levelid 0, and the current song is
  // not asked for.
  const bool levelIn = ctype == "LevelIn";
  const std::string song = levelIn ? CurrentSong() : std::string("Login");
  properties.Clear();
  properties.Set("duration", time);
  properties.Set("Ctype", ctype);
  properties.Set("Name", song);
  properties.Set("Levelid", levelIn ? LevelIdOf(song) : 0);
  properties.Set("IsNew", IsNewNow());
  Send("Loading");
}

}  // namespace trilane
