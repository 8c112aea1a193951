#pragma once
// The analytics facade: every event, user property, super property and attribution milestone the
// game reports, by name. Each Track_ operation clears the shared `properties` map, fills it in the
// order its event defines and hands it to the analytics service; the operation that sends an event
// is named after it (Track_Level_In sends "Level_In").
//
// It holds no game state: the values it adds come from its arguments, the save store
// (GameCacheData::Instance()) and the start-up day flags. Without a save store the store's values
// read as 0 or empty; without an analytics or attribution service (none created by the app) the
// reports go nowhere (said once in the log).
//
// Static, main thread only, not re-entrant (the one `properties` map). Reset() returns the static
// state to its start for tests.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/data/GameCacheData.h"
#include "game/services/DynamicProps.h"
#include "platform/analytics/Properties.h"

namespace catalog {
struct LoadError;
}

namespace trilane {

// What the level runner, the death panel and the pause panel know of a failed level.
struct LevelFailReport {
  std::string name;
  int32_t type = 0;  // 0 quit from pause, 1 short note, 2 long note, 3 short double, 4 long double
  int32_t scores = 0;
  std::vector<std::string> miss;  // the run's miss times
  int32_t revive = 0;
  int32_t star = 0;
  int32_t energy = 0;
  bool isEnergy = false;
  float rate = 0;  // (progress + speed-up index) x 100, rounded up
  int32_t duration = 0;
  int32_t missTimes = 0;
  int32_t missDouble = 0;
};

// What the results screen knows of a won level.
struct LevelVictoryReport {
  std::string name;
  int32_t star = 0;  // progress milestones plus 3 per completed endless pass
  std::vector<std::string> miss;
  int32_t revive = 0;
  int32_t energy = 0;
  bool isEnergy = false;
  int32_t duration = 0;
  int32_t missTimes = 0;
  int32_t missDouble = 0;
  bool isFirst = false;
};

// What the HUD knows of one miss.
struct LevelMissReport {
  std::string name;
  int32_t star = 0;
  int32_t energy = 0;
  bool isEnergy = false;
  int32_t duration = 0;
  int32_t rate = 0;  // song progress x 100
  int32_t type = 0;  // as LevelFailReport::type
  bool isDouble = false;
  int32_t missTimes = 0;
  std::string inType;
};

class AnalyticsUtility {
 public:
  static analytics::Properties properties;
  static DynamicProps dynamicPops;

  // Back to the start: empty properties, default super properties, nothing said yet.
  static void Reset();
  // The reports the save store makes of its own writes, connected to this facade
  // (GameCacheData::SetReports).
  static GameCacheData::Reports StoreReports();

  // ---- Super properties ----

  // Sets one super property and registers dynamicPops with the SDK again.
  static void SetSuperProperty(const std::string& name, analytics::PropertyValue value);
  // Registers dynamicPops as the SDK's dynamic super properties.
  static void RegisterDynamicSuperProperties();
  static void GameMode(const std::string& mode);  // "Mode": "Normal", "Endless", "Challenge"
  static void SetScene(int32_t id);               // "Scene": the theme's analytics scene number
  // The analytics scene number of a theme id: 1, 3, 2, 4 for themes 0 to 3, else 0.
  static int32_t SceneNumberOfTheme(int32_t themeId);

  // ---- Level events ----

  static void Track_Login(bool isNew, bool isfirstlogin, const std::string& logType, int32_t pushID, int32_t loginDay);
  static void Track_Level_In(const std::string& name, bool isNew, const std::string& inType, const std::string& mode);
  static void Track_Level_Start(const std::string& name, bool isNew);
  // type: 1 quit from the pause panel, 2 next from the results, 3 left for another song, 4 the app
  // was left during a level.
  static void Track_Level_Quit(const std::string& name, int32_t type, const std::string& inType);
  static void Track_Level_Victory(const LevelVictoryReport& report);
  static void Track_Level_Fail(const LevelFailReport& report);
  static void Track_Level_MIss(const LevelMissReport& report);
  static void Track_Level_Revive(const std::string& name, const std::string& reviveType);
  static void Track_Settle_Quit(const std::string& name, const std::string& sqType, const std::string& inType,
                                bool isNew);
  static void Track_Star_Get(int32_t coinAll, int32_t coinNum, const std::string& cType, bool isNew,
                             const std::string& name);
  // insideLevel is start-up's own bookkeeping and not reported.
  static void Track_Leave_Game(bool insideLevel, int32_t duration, const std::string& name, int32_t type,
                               const std::string& page, bool isNew, bool isFirstLeave);
  // ctype "Login", "LevelIn" or "Waiting"; time in whole seconds.
  static void Track_Loading(int32_t time, const std::string& ctype);

  // ---- Advert events ----

  static void Track_Ads_Show(const std::string& adsType, const std::string& name);
  static void Track_Ads_Click(const std::string& adsType, const std::string& name, bool isNew);
  static void Track_Ads_Suc(const std::string& adsType, const std::string& name, bool isNew);  // then flushes
  static void Track_Ads_Return(const std::string& adsType, const std::string& name, bool isNew);
  static void Track_Ads_Interstitial_Pre(const std::string& adsType);
  static void Track_Ads_Interstitial(const std::string& adsType, const std::string& name);
  static void Track_Ads_Banner(const std::string& adsType, const std::string& name, bool isNew);
  static void Track_Ads_Splash(const std::string& adsType);
  static void Track_Ads_Native();

  // ---- Economy and unlock events ----

  static void Track_Coins_Get(int32_t coinAll, int32_t coinNum, const std::string& cType, const std::string& name,
                              bool isDouble);
  // `scene` is not reported.
  static void Track_Coins_Use(int32_t coinAll, int32_t scene, int32_t coinNum, const std::string& cType,
                              const std::string& name);
  static void Unclock_Suc(const std::string& name, const std::string& cType, int32_t scene);
  static void Unclock_Fail(const std::string& name, const std::string& cType, int32_t scene);
  static void Track_Scene_Get(int32_t coinAll, int32_t scene, const std::string& cType);
  // Also sets the super property "Scene".
  static void Track_Scene_Use(int32_t scene, bool isTry);
  static void Track_Skin_Get(const RoleAssets& role, const std::string& page);
  static void Track_Skin_Use(const RoleAssets& role, const std::string& page, const std::string& cType);
  static void Track_Skin_End();
  // state 1 download started, 2 loaded, 3 failed; `error` null when there was no failure.
  static void Track_Resource_Update(int32_t state, int32_t type, const std::string& name, int64_t size,
                                    const catalog::LoadError* error);

  // ---- Feature events ----

  static void Track_Home_Click(const std::string& buttonType);
  static void Track_LoginUI(int32_t days, int32_t bonus, const std::string& ctype);
  static void Track_Login_Bonus(int32_t bonus, const std::string& ctype);
  static void Track_Scratch_Open(int32_t num, const std::string& name);
  static void Track_Scratch_UI();
  static void Track_Scratch_Reward(const std::string& cType);
  static void Track_Rate_Us_Open();
  static void Track_Rate_Us_Close(int32_t starNum);
  static void Track_DailyChallenge_Open(const std::string& cType);
  // star: the challenge's star-crowns, reported as its band (StarBand).
  static void Track_DailyChallenge_Close(int32_t star, const std::string& cType);
  static void Track_DailyChallenge_End(int32_t star, int32_t maxStar);
  static void Track_Flop_Page_Open(int32_t num);
  static void Track_Flop_Click(int32_t num);
  static void Track_ChrisActivity_In(const std::string& cType);
  static void Track_ChrisActivity_Quit(const std::string& cType);
  static void Track_ChrisDice_Roll();
  static void Track_EventsActivity_In(const std::string& cType);
  static void Track_EventsActivity_Quit(const std::string& cType);
  static void Track_EventsDice_Roll();
  // 0 for fewer than 3 star-crowns, 1 for 3 to 5, 2 for 6 to 8, 3 for 9 or more.
  static int32_t StarBand(int32_t starCrowns);

  // ---- User properties ----

  static void UserSetOnce_First_LoginTime();
  static void UserSetOnce_FirstVersion();
  static void UserSet_PhoneModel();
  static void UserSet_OSVersion();
  static void UserSet_NowVersion();
  // "Scene": the analytics scene number of the selected theme.
  static void UserSet_Scene();
  static void UserSet_last_game_start_time();
  static void UserSet_Latest_Source(const std::string& status);
  static void UserSet_NewLastPage(const std::string& page);  // install day only
  static void UserAdd_OpenNum();
  static void UserAdd_PlayDays();  // also adds 1 to the store's LoginDayNumber
  static void UserAdd_Coins(int32_t change);
  static void UserAdd_Diamonds(int32_t change);
  static void UserAdd_Stars(int32_t gained);
  static void UserAdd_NewUserPlayTime(int32_t seconds);  // install day only
  static void UserAdd_NewUserLevels(const std::string& song);     // install day, song never played
  static void UserAdd_NewUserLevelsWin(const std::string& song);  // install day, first win
  static void UserAdd_LevelsIn(const std::string& song);          // song never entered
  static void UserAdd_LevelsWin(const std::string& song);         // first win
  static void UserAdd_RvAdsNum();
  static void UserAdd_InterAdsNum();

  // ---- Attribution milestones ----

  static void AttributionTrack_AdRewardAD();  // counts the video, then its milestone
  static void AttributionTrack_AdRewardADNumber(int32_t count);
  static void AttributionTrack_InsertionADs();
  static void AttributionTrack_InsertionADsNumber(int32_t count);
  static void AttributionTrack_Level(int32_t levelId);  // "af_Level", then its milestone
  static void AttributionTrack_LevelNumber(int32_t levelId);
  static void AttributionTrack_CoinsGetdouble();
  static void AttributionTrack_Skin(const std::string& roleId);
  static void AttributionTrack_Skinuse();
  static void AttributionTrack_Scratch();
  // Whether a count or id earns its numbered event.
  static bool IsAdRewardMilestone(int32_t count);
  static bool IsInsertionMilestone(int32_t count);
  static bool IsLevelMilestone(int32_t levelId);

 private:
  // Hands `properties` to the analytics service as this event.
  static void Send(const char* eventName);
  enum class UserOp { Set, SetOnce, Add };
  static void SendUser(UserOp op, const char* name, analytics::PropertyValue value);
  static void SendAttribution(const std::string& eventName);

  // The store's and start-up's values, read where the events need them.
  static bool IsNewNow();
  static std::string CurrentSong();
  static int32_t LevelIdOf(const std::string& name);
  static std::string LevelMode();
  static int32_t LevelWin();
  static int32_t Times(const std::string& name);
  static int32_t RunningLevelStar();
  static int32_t HudEnergy();
  static int32_t OwnedRoleCount();

  static bool warnedNoAnalytics_;
  static bool warnedNoAttribution_;
};

}  // namespace trilane
