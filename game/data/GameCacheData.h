#pragma once
// The save store: the one place where the player's state lives. A behaviour on an object of the
// boot scene, created at start-up before the tables load and kept for the whole process.
//
// Three kinds of content:
//   - persistent state under named keys of the engine's preference store, read and written only
//     through the accessors below (key names, types and defaults are part of the saved data and
//     must not change);
//   - configuration: tuning numbers and content lists, given by the "GameCacheData" section of
//     the scene values file when the store is created (the defaults below apply where it is
//     silent);
//   - run-time state: the indexes built from the level table by InitData, the per-key caches and
//     values one screen hands to the next.
//
// Accessor naming: a stored value the game reads and writes as a property has one getter and one
// setter of the same name (`ExternalGuide()` reads, `ExternalGuide(4)` writes); methods named
// Get.../Set... keep their names. Setters named Set...Number (and SetLevelStartSum) that take no
// value add 1. Dates are SaveDate's "{0}_{1}_{2}" texts, "-1" when never set; "today" and "now"
// come from the engine clock.
//
// Instance() is the first store created; a second copy switches its own object off and the first
// stays. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/ConfigRecords.h"
#include "game/data/GameEnums.h"
#include "game/data/PrefCache.h"
#include "game/data/datatable_level.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"
#include "platform/engine/core/RandomSource.h"

namespace trilane {

class GameCacheData : public engine::Behaviour {
 public:
  GameCacheData();
  ~GameCacheData() override;

  static GameCacheData* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

  // ---- Configuration (scene values) ----

  int32_t HP = 100;                      // starting hit points of a level
  std::vector<float> SpeedUpParam;       // note-speed factors of the speed-ups (content must give them)
  std::vector<float> MusicUpParam;       // music-speed factors of the speed-ups (content must give them)
  int32_t NotePrefectScore = 100;
  int32_t NoteGreatScore = 50;           // also a completed hold
  float Time0 = 0;  // lead-in of a level, seconds
  float Time1 = 0;  // end mark to end of the pass, seconds
  float Time2 = 0;
  float Time3 = 0;  // first wait before an endless replay, seconds
  float Time4 = 0;  // second wait before an endless replay, seconds
  float Time5 = 1;  // lead of the theme transition before a theme-change mark, seconds
  float Time6 = 0;
  float Time7 = 0;
  std::vector<RoleAssets> Roles;
  int32_t resurrectionTime = 3;          // revive countdown, seconds
  std::vector<RewardData> dailyRewards;
  int32_t InvincibleTime = 3;            // invincibility after a revive, seconds
  int32_t DailySongDeliveryCompleteStar = 2;
  int32_t newSongNumberStar = 2;
  int32_t defaultTheme = 0;
  std::vector<SceneThemeData> allSceneThemeDatas;
  std::vector<int32_t> comboCount;       // combo counts at which the combo effects change
  std::string GuideMusicName = "CoffinDanceMeme";  // musicPath of the guide song
  std::vector<LoginBonus> landRewards;   // one per login-reward week; content gives at least one
  std::vector<GuagualeReward> guagualeRewards;
  std::vector<PushDatas> pushDatas;
  std::vector<ChallengeLevelDatas> challengeLevelDatas;
  std::string onTrialName;               // role offered for trial
  float onTrialTime = 0;                 // trial length, minutes
  std::vector<MonopolyDatas> monopolyDatas;
  std::vector<PlayDiceDatas> playDiceDatas;
  std::vector<AtuoUIPanel> atuoUIPanel;
  std::vector<NewThemeData> newThemeDatas;
  int32_t goldUINumber = 3000;           // gold per gold advert

  // Takes every field the section names (field names as above); the rest keep their values, and
  // so does a field whose value is refused (of the wrong kind, or a tuning number outside its
  // range; logged with the value kept). The constructor applies SceneValues::Instance()'s shipped
  // "GameCacheData" section and then the file's, so the defaults above hold only for a store made
  // without a scene values reader.
  void ApplySceneValues(const nlohmann::json& section);

  // The developer switch of the launch object: while it answers true, the four guide properties
  // read as finished. Start-up hands it over; none means off.
  void SetDebugSwitch(std::function<bool()> isDebug) { debugSwitch_ = std::move(isDebug); }

  // Analytics and attribution reports made by the store's own writes. Start-up connects them to
  // the facades; an empty one reports nothing.
  struct Reports {
    std::function<void(int32_t stars)> UserAdd_Stars;
    std::function<void(int32_t coins)> UserAdd_Coins;
    std::function<void(int32_t diamonds)> UserAdd_Diamonds;
    std::function<void(const std::string& roleId)> AttributionTrack_Skin;
    std::function<void(const std::string& name, const std::string& cType, int32_t scene)> Unclock_Suc;
    std::function<void(const std::string& adsType, const std::string& levelname)> Track_Ads_Banner;
  };
  void SetReports(Reports reports) { reports_ = std::move(reports); }

  // The bottom banner advert of the ad facade; start-up connects it. Panels that carry the banner
  // call ShowBanner when shown and HideBanner when hidden. The banner shows (and "Ads_Banner" is
  // reported) only once the player has a star on the guide song, and never while notes fall (a
  // show asked for then is refused and logged); hiding is unconditional.
  struct Banner {
    std::function<void()> show;
    std::function<void()> hide;
  };
  void SetBanner(Banner banner) { banner_ = std::move(banner); }
  // Whether notes fall on the play field now; start-up connects it to the level runner.
  void SetNotesFalling(std::function<bool()> notesFalling) { notesFalling_ = std::move(notesFalling); }
  void ShowBanner(const std::string& adsType, const std::string& levelname);
  void HideBanner();

  // ---- Fixed tables ----

  // Song-progress fractions of the 1st, 2nd and 3rd star (elements 3..5 are unused).
  static constexpr std::array<float, 6> starCrownPercentage{0.3f, 0.65f, 1.0f, 1.333f, 1.666f, 2.0f};
  // Element i; an index outside the table is logged and clamped into it.
  float GetStarCrownPercentage(int i) const;

  // ---- Indexes (rebuilt by InitData) ----

  std::map<std::string, datatable_level> allMusicInfoDic;  // musicPath -> first row with it
  // Every row: ids of 900 and more ascending, then ids below 900 ascending. All song searches walk
  // this list in this order.
  std::vector<datatable_level> allMusicInfoItmes;
  std::map<std::string, RoleAssets> allRoleInfoDic;        // role Name -> first role with it
  std::map<int32_t, std::vector<datatable_level>> musicInfoDic;  // group -> rows in table order

  // Builds the indexes from DataCfg's level table and Roles, then Init(). Start-up calls it once,
  // after both tables have loaded. A GuideMusicName that names no enabled row is replaced (logged)
  // by the enabled ordinary song of lowest id, so that every fallback to the guide song can play.
  void InitData();
  // Rebuilds allMusicInfoItmes.
  void Init();

  // ---- Run-time state (memory only) ----

  std::string nextPlayMusicInfoItemID;
  int32_t starCrownCount = 0;     // star-crowns the last result gained over the song's best
  bool isMusicDisable = false;    // a stored song reference was replaced by the guide song
  std::string playLevelType;      // how the level was entered ("login", "guide", ...)
  int32_t levelQuitvalue = 0;
  engine::DateTime levelInTime;   // start of the current level; the store's creation at first
  int32_t GamePattern = 0;        // 0 normal, 1 endless
  int32_t playNumber = 0;
  int32_t freeResurrectionNumber = 0;
  bool isSettlement = false;
  bool isGuideUI = false;
  std::string selectedMusicItmeID;
  int32_t pushChallengeLevelNumber = 0;
  std::optional<engine::DateTime> lastInterstitialTime;

  // ---- Dates ----

  engine::DateTime Now() const;
  std::string TodayText() const;  // today as "{0}_{1}_{2}"
  // True when the stored date is "-1" (or not a date) or lies at least one whole day back.
  bool IsNewDay(std::string_view storedDate, std::string_view key) const;
  // Whole days from the stored date to now; nothing when never set (or not a date).
  std::optional<int64_t> DayIndex(std::string_view storedDate, std::string_view key) const;

  // ---- Songs (lookups and the current song) ----

  // Lookups write nothing: a song that cannot be played is answered with the guide song, and only
  // StorePlayMusicFallback stores that answer.

  // The row of MusicInfoHandle(name); null when absent. Valid until the next InitData.
  const datatable_level* GetMusicInfo(const std::string& name) const;
  // `name` when the song is in the table and enabled, or while the index is empty; otherwise
  // GuideMusicName.
  std::string MusicInfoHandle(const std::string& name) const;
  const datatable_level* GetMusicInfoItem(const std::string& id) const;  // first in allMusicInfoItmes
  const datatable_level* GetPlayMusicInfoItem() const;                   // the current song's row
  std::string PlayerPlayMusicID() const;  // "PlayerPlayMusicID_", through MusicInfoHandle
  // When the stored current song is missing from the table or disabled: stores GuideMusicName as
  // the current song, sets isMusicDisable and logs the replacement. True when it replaced one.
  // Start-up calls it once the table is indexed, before the first song is entered.
  bool StorePlayMusicFallback();
  void SetPlayMusic(const std::string& nameId);
  // Makes `name` current; empty: nextPlayMusicInfoItemID (the guide song, logged, when nothing was
  // chosen).
  void SetNextMusicInfo(const std::string& name);
  std::string LastNameID() const;
  void LastNameID(const std::string& value);
  std::string GetNextOrdinaryMusic() const;  // "-1" when none
  void GetNextOrdinaryMusic(const std::string& value);
  // Written directly by the level runner when a chart has loaded.
  static constexpr const char* kLastLevelRuntimeKey = "Last_Level_RUNTIME";
  // After a challenge level: the song played before it follows (nextPlayMusicInfoItemID).
  void SetChallengeLevelMextMusic();
  // Chooses nextPlayMusicInfoItemID, the song that follows a finished level that was not a
  // challenge; it becomes current only through SetNextMusicInfo(""). Ordinary songs (id below 900,
  // no gold, enabled) form the rotation, walked from the one after the current song: the first
  // unlocked song follows, or the first locked advert song met before it is unlocked for free
  // ("Unclock_Suc" "WinNext" 2, new-song badge); locked songs of other kinds are passed over.
  // With the whole rotation unlocked, any of it is drawn. After a special, activity or gold song
  // the last ordinary song played ("NextOrdinaryMusic_") follows, else the guide song.
  void NextMusicInfo();
  // The song to play instead of `failed`, a song that cannot be loaded: the first song of that
  // rotation after `failed` (from the rotation's start when `failed` is not in it), going round,
  // that is not in `skip`, whatever its lock; empty when there is none. A lookup: it writes
  // nothing (SetNextMusicInfo makes the answer current).
  std::string NextPlayableMusic(const std::string& failed, const std::set<std::string>& skip) const;

  // ---- Per-song progress (prefix + musicPath) ----

  int32_t GetMusicUnlock(const std::string& id) const;
  void SetMusicUnlock(const std::string& id, int32_t value);
  int32_t GetMusicStarCrownCount(const std::string& id) const;
  // Only raises; sets starCrownCount to the gain (0 when nothing is written).
  void SetMusicStarCrownCount(const std::string& id, int32_t value);
  int32_t GetNormalPatternStar(const std::string& id) const;
  void SetNormalPatternStar(const std::string& id, int32_t value);  // only raises
  int32_t GetEndlessPatternStar(const std::string& id) const;
  void SetEndlessPatternStar(const std::string& id, int32_t value);  // only raises
  int32_t GetMaxScore(const std::string& id) const;
  bool SetMaxScore(const std::string& id, int32_t value);  // only raises; true when written
  int32_t GetEndlessPatternScore(const std::string& id) const;
  void SetEndlessPatternScore(const std::string& id, int32_t value);  // only raises
  int32_t GetMusicCollectionItem(const std::string& id) const;
  void SetMusicCollectionItem(const std::string& id, int32_t value);
  int32_t GetSettlementMusicUnlockNumber(const std::string& musicName) const;
  void SetSettlementMusicUnlockNumber(const std::string& musicName);  // adds 1
  int32_t GetLevelStartSum(const std::string& id) const;
  void SetLevelStartSum(const std::string& id);  // adds 1
  int32_t GetFristIn(const std::string& id) const;
  void SetFristIn(const std::string& id);  // writes 1
  int32_t GetPlayLevel(const std::string& id) const;
  void SetPlayLevel(const std::string& id, int32_t value);
  int32_t GetLevelsIn(const std::string& id) const;
  void SetLevelsIn(const std::string& id, int32_t value);
  int32_t GetLevelsWin(const std::string& id) const;
  void SetLevelsWin(const std::string& id, int32_t value);
  int32_t GetNewUserLevelsWin(const std::string& id) const;
  void SetNewUserLevelsWin(const std::string& id, int32_t value);
  // While the guide song is still locked: unlocks every row whose musicUnlockType is 0 (the
  // results screen calls it each time it opens).
  void UnlockAllMusic();
  int32_t GetSumStarNumber() const;     // best star-crowns of all rows together
  int32_t GetThreeStarNumber() const;   // rows with 3 or more best star-crowns
  int32_t CompleteLevelNumber() const;  // rows with a best score

  // ---- Song selections ----
  // Rows of allMusicInfoItmes (pointers valid until the next InitData); null when none qualifies.
  // "Locked" is a "MusicUnlock_" value of 0. Disabled rows are never offered: they cannot be played.

  // Locked songs with id 900 to 9999, in index order, without the songs that the first login
  // week gives on its second and seventh day.
  std::vector<datatable_level> GetSpecialMusicInfos() const;
  // The locked activity or gold song (id 10000 and above, or gold) of lowest id.
  const datatable_level* GetActivitesMusicInfo() const;
  // The home screen's activity song: of the locked songs with id 10000 to 30000, those up to
  // 20000 and those offered 5 or more times on the results screen; the one of lowest id.
  const datatable_level* GetIntermalStartActivitesMusicInfo() const;
  // The results screen's offer: the locked song of id 20000 and above, offered at most 4 times so
  // far (SetSettlementMusicUnlockNumber counts the offers), of lowest id.
  const datatable_level* GetSettlementMusicInfo() const;
  // A locked ordinary song drawn at random (the push offer).
  const datatable_level* GetRandomNotUnlockedMusic();
  // Today's challenge song drawn at random: a locked hard ordinary song without gold, or when
  // there is none an unlocked one other than the current song. None (logged) when the table has
  // neither.
  const datatable_level* GetChallengeLevel();

  // ---- Currencies ----

  int32_t PlayerGold() const;
  // Changes the balance by value (never below 0, never past the int range), reports the change
  // (the full value, even when floored) and returns the new balance.
  int32_t PlayerGoldUpdate(IncreaseOrDecrease IOD, int32_t value);
  int32_t PlayerDiamond() const;
  int32_t PlayerDiamondUpdate(IncreaseOrDecrease IOD, int32_t value);

  // ---- Guide ----

  int32_t ExternalGuide() const;  // 0, then 4 after the first results screen
  void ExternalGuide(int32_t value);
  int32_t ExternalResurrectionGuide() const;
  void ExternalResurrectionGuide(int32_t value);
  int32_t GuideInternalStart() const;
  void GuideInternalStart(int32_t value);
  int32_t InternalGuide() const;  // default 1
  void InternalGuide(int32_t value);

  // ---- Settings and device layout ----

  int32_t SetVoice() const;  // 0 sound on, 1 off
  void SetVoice(int32_t value);
  int32_t SoundSwitch() const;  // 1 when the sound is on
  int32_t SetShock() const;  // 1 vibration off
  void SetShock(int32_t value);
  int32_t SetPost() const;
  void SetPost(int32_t value);
  float RhythmLineHeight() const;
  void RhythmLineHeight(float value);
  float RhythmLineHeightInit() const;  // -999 until measured
  void RhythmLineHeightInit(float value);

  // ---- Play counters and markers ----

  int32_t PlayLevelNumber() const;
  void PlayLevelNumber(int32_t value);
  int32_t CompleteLevelNumbers() const;
  void CompleteLevelNumbers(int32_t value);
  int32_t PlayGameStarSum() const;
  void PlayGameStarSum(int32_t value);
  int32_t GetDailySongDeliveryComplete() const;
  void SetDailySongDeliveryComplete(int32_t value);
  int32_t GameLevelInSumNumber() const;
  void GameLevelInSumNumber(int32_t value);
  int32_t LoginDayNumber() const;
  void LoginDayNumber(int32_t value);
  // True when a new day has begun since "LevelInDailyFirstTime_"; then today is written.
  bool GetLevelInDailyFirstTime();
  void SetLevelInDailyFirstTime(const std::string& date);
  int32_t GetIsFirstLeave() const;
  void SetIsFirstLeave();  // writes 1 unless it is 1 already
  int32_t RoleUnlockRedPoint() const;
  void RoleUnlockRedPoint(int32_t value);
  int32_t MusicUnlockRedPoint() const;
  void MusicUnlockRedPoint(int32_t value);
  int32_t AdRewardADNumber() const;
  void AdRewardADNumber(int32_t value);
  int32_t InsertionADsNumber() const;
  void InsertionADsNumber(int32_t value);
  int32_t GetUseSkinNumber(const std::string& name) const;
  void SetUseSkinNumber(const std::string& name);  // writes 1
  int32_t CumulativeNumber() const;
  void CumulativeNumber(int32_t value);

  // ---- Roles, skins and themes ----

  int32_t GetRoleUnlock(const std::string& id) const;
  void SetRoleUnlock(const std::string& id, int32_t value);
  std::string GetSelectedRole() const;
  // Reports the role's use, marks it used ("UseSkinNumber_") and selects it.
  void SetSelectedRole(const std::string& id);
  int32_t NewRoleOnTrialData() const;  // 0 none, 1 running, 2 over
  void NewRoleOnTrialData(int32_t value);
  std::string NewRoleOnTrialTimeData() const;  // date-time form, "-1" when none
  void NewRoleOnTrialTimeData(const std::string& value);
  std::string NextTrialRole() const;  // default "1"
  void NextTrialRole(const std::string& value);
  int32_t PlayerDefaultTheme() const;  // default defaultTheme
  void PlayerDefaultTheme(int32_t value);
  int32_t GetThemeUnlock(int32_t themeID) const;
  void SetThemeUnlock(int32_t themeID, int32_t vlaue);
  int32_t GetThemeUnlockNumber(int32_t themeID) const;
  void SetThemeUnlockNumber(int32_t themeID);  // adds 1

  // ---- Daily reward and level-progress reward ----

  int32_t FirstDailyReward() const;
  void FirstDailyReward(int32_t value);
  int32_t GetDailyRewardSumNumber() const;
  void SetDailyRewardSumNumber(int32_t value);
  int32_t GetRewardNumber() const;
  void GetRewardNumber(int32_t value);
  int32_t LuckDrawNumber() const;
  void LuckDrawNumber(int32_t value);

  // ---- Login reward ----

  std::string GetLoginReward() const;
  void SetLoginReward(const std::string& date);
  int32_t GetLoginRewardUnlockNumber() const;
  void SetLoginRewardUnlockNumber();  // adds 1
  void SetResetLoginRewardUnlockNumber();  // writes 0
  int32_t GetLoginRewardWeek() const;
  void SetLoginRewardWeek();  // adds 1
  int32_t GetContinuousLoginNumber() const;
  void GetContinuousLoginNumber(int32_t value);
  std::string AutoLoginUIPanelTimer() const;
  void AutoLoginUIPanelTimer(const std::string& date);

  // ---- Challenge levels ----

  void SetChallengeLevelTimeUpdate(const std::string& value);
  // The daily reset: when a new day has begun since the last one, zeroes today's challenge
  // counters, stores today and returns true; otherwise changes nothing and returns false.
  bool GetChallengeLevelTimeUpdate();
  bool IsShowChallengeLevelButton() const;  // a new day has begun; writes nothing
  int32_t ChallengeLevelNumber() const;
  void ChallengeLevelNumber(int32_t value);
  int32_t GetChallengeLevelMusicStar() const;
  void SetChallengeLevelMusicStar(int32_t count);  // only raises; -1 writes 0
  int32_t ChallengeLevelRewardNumber() const;
  void ChallengeLevelRewardNumber(int32_t value);
  int32_t ChallengeLevelAdPlayNumber() const;
  void ChallengeLevelAdPlayNumber(int32_t value);
  int32_t ChallengeLevelPattern() const;
  void ChallengeLevelPattern(int32_t value);
  std::string CurrentChallengeLevel() const;  // "null" when none
  void CurrentChallengeLevel(const std::string& value);

  // ---- Board game and dice game ----

  std::string SieveNumberTime() const;
  void SieveNumberTime(const std::string& date);
  int32_t SieveNumber() const;
  void SieveNumber(int32_t value);
  int32_t SieveNumberFreeDay() const;  // -1: a free roll is available
  void SieveNumberFreeDay(int32_t value);
  int32_t SieveNumberAdDay() const;
  void SieveNumberAdDay(int32_t value);
  int32_t MonopolyPlayDiceNumber() const;
  void MonopolyPlayDiceNumber(int32_t value);
  std::string SievePlayDiceNumberTime() const;
  void SievePlayDiceNumberTime(const std::string& date);
  int32_t SievePlayDiceNumber() const;
  void SievePlayDiceNumber(int32_t value);
  int32_t SievePlayDiceNumberFreeDay() const;
  void SievePlayDiceNumberFreeDay(int32_t value);
  int32_t SievePlayDiceNumberAdDay() const;
  void SievePlayDiceNumberAdDay(int32_t value);
  std::string AutoPlayDiceUIPaneTimer() const;
  void AutoPlayDiceUIPaneTimer(const std::string& date);

  // ---- Push offer, rating and gold advert ----

  int32_t PushNumber() const;
  void PushNumber(int32_t value);
  // The daily reset of the push counter: on a new day "PushNumber_" becomes 0 and today is stored.
  void GetPushNumberTime();
  int32_t RateUsNumber() const;
  void RateUsNumber(int32_t value);
  int32_t GoldAdNumber() const;
  void GoldAdNumber(int32_t value);
  std::string GoldAdUpDataTime() const;
  void GoldAdUpDataTime(const std::string& date);

 private:
  int32_t ReadInt(std::string_view key, int32_t defaultValue) const;
  void WriteInt(std::string_view key, int32_t value);
  float ReadFloat(std::string_view key, float defaultValue) const;
  void WriteFloat(std::string_view key, float value);
  std::string ReadString(std::string_view key, std::string_view defaultValue) const;
  void WriteString(std::string_view key, std::string_view value);
  void WarnNoPrefs(std::string_view key) const;
  bool DebugOn() const { return debugSwitch_ && debugSwitch_(); }
  // Writes value under prefix+id through the cache when it is greater than what is stored.
  bool Raise(PrefCache& cache, const std::string& id, int32_t value);
  int32_t UpdateBalance(const char* key, IncreaseOrDecrease IOD, int32_t value,
                        const std::function<void(int32_t)>& report);
  // A uniform index in [0, count) from the engine's seeded source; without an engine (logged
  // once) from the store's own fixed-seed source.
  int RandomIndex(int count);
  void UnlockAsNextSong(const std::string& song);
  // The next-song rotation: enabled ordinary songs without a gold price, in allMusicInfoItmes order.
  std::vector<const datatable_level*> OrdinaryRotation() const;

  static inline GameCacheData* instance_ = nullptr;

  std::function<bool()> debugSwitch_;
  Reports reports_;
  Banner banner_;
  std::function<bool()> notesFalling_;
  mutable bool warnedNoPrefs_ = false;
  bool warnedNoRandom_ = false;
  engine::RandomSource ownRandom_{0x7269a1e5u};

  mutable PrefCache musicUnlock_{"MusicUnlock_"};
  mutable PrefCache roleUnlock_{"RoleUnlock_"};
  mutable PrefCache musicStarCrownCount_{"MusicStarCrownCount_"};
  mutable PrefCache normalPatternStar_{"NormalPatternStar_"};
  mutable PrefCache endlessPatternStar_{"EndlessPatternStar_"};
  mutable PrefCache maxScore_{"MaxScore_"};
  mutable PrefCache endlessPatternScore_{"EndlessPatternScore_"};
  mutable PrefCache playLevel_{"PlayLevel_"};
  mutable PrefCache levelsIn_{"LevelsIn_"};
  mutable PrefCache levelsWin_{"LevelsWin_"};
  mutable PrefCache newUserLevelsWin_{"NewUserLevelsWin_"};
  mutable PrefCache musicCollectionItem_{"MusicCollectionItem_"};
};

}  // namespace trilane
