#pragma once
// The save store: the one place where the player's state lives. A behaviour on an object of the
// boot scene, created at start-up before the tables load and kept for the whole process.
//
// Three kinds of content:
//   - persistent state under named keys of the engine's preference store. Every key is declared
//     once in store/StoreKeys.h and owned by one feature store (store/*Store.h); the accessors
//     below are thin forwards to them, under the names the game uses. Reads never write: the few
//     accessors that do write are named as actions (a daily reset, a first-of-the-day claim);
//   - configuration: tuning numbers and content lists, given by the "GameCacheData" section of
//     the scene values file when the store is created (the defaults below apply where it is
//     silent);
//   - run-time state: the indexes built from the level table by InitData, the per-key caches (in
//     the feature stores) and the values one screen hands to the next (StoreSession, a base of the store so that screens
//     reach them as before).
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
#include "game/data/datatable_level.h"
#include "game/data/store/AdsStore.h"
#include "game/data/store/BoardEventsStore.h"
#include "game/data/store/ChallengeStore.h"
#include "game/data/store/GuideStore.h"
#include "game/data/store/MilestoneRule.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/RewardsStore.h"
#include "game/data/store/RolesThemesStore.h"
#include "game/data/store/SettingsStore.h"
#include "game/data/store/SongProgressStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/data/store/StoreReports.h"
#include "game/data/store/StoreSession.h"
#include "game/data/store/UnlockRule.h"
#include "game/data/store/WalletStore.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"
#include "platform/engine/core/RandomSource.h"

namespace trilane {

class GameCacheData : public engine::Behaviour, public StoreSession {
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
  void SetDebugSwitch(std::function<bool()> isDebug) { guide_.SetDebugSwitch(std::move(isDebug)); }

  // Analytics and attribution reports made by the store's own writes (see StoreReports).
  using Reports = StoreReports;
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

  // Song-progress fractions of the 1st, 2nd and 3rd star (elements 3..5 are unused); how a run
  // turns progress into milestones is MilestoneRule.
  static constexpr const std::array<float, 6>& starCrownPercentage = MilestoneRule::kStarCrownPercentage;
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

  // ---- Run-time state (memory only): the StoreSession fields ----

  StoreSession& session() { return *this; }

  // ---- Dates (the engine clock; the rules are DayRule's) ----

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
  std::string LastNameID() const { return progress_.LastNameID(); }
  void LastNameID(const std::string& value) { progress_.LastNameID(value); }
  std::string GetNextOrdinaryMusic() const { return progress_.NextOrdinaryMusic(); }  // "-1" when none
  void GetNextOrdinaryMusic(const std::string& value) { progress_.NextOrdinaryMusic(value); }
  // After a challenge level: the song played before it follows (nextPlayMusicInfoItemID).
  void SetChallengeLevelMextMusic();
  // Chooses nextPlayMusicInfoItemID, the song that follows a finished level that was not a
  // challenge (UnlockRule); it becomes current only through SetNextMusicInfo(""). A locked advert
  // song chosen is unlocked for free ("Unclock_Suc" "WinNext" 2, new-song badge); with the whole
  // rotation unlocked, any of it is drawn. After a special, activity or gold song the last
  // ordinary song played ("NextOrdinaryMusic_") follows, else the guide song.
  void NextMusicInfo();
  // The song to play instead of `failed`, a song that cannot be loaded: the first song of that
  // rotation after `failed` (from the rotation's start when `failed` is not in it), going round,
  // that is not in `skip`, whatever its lock; empty when there is none. A lookup: it writes
  // nothing (SetNextMusicInfo makes the answer current).
  std::string NextPlayableMusic(const std::string& failed, const std::set<std::string>& skip) const;

  // ---- Song progress: per song (prefix + musicPath; Set... only raises where it says so) ----

  int32_t GetMusicUnlock(const std::string& id) const { return progress_.GetMusicUnlock(id); }
  void SetMusicUnlock(const std::string& id, int32_t value) { progress_.SetMusicUnlock(id, value); }
  int32_t GetMusicStarCrownCount(const std::string& id) const { return progress_.GetMusicStarCrownCount(id); }
  // Only raises; sets starCrownCount to the gain (0 when nothing is written).
  void SetMusicStarCrownCount(const std::string& id, int32_t value) { starCrownCount = progress_.RaiseMusicStarCrownCount(id, value); }
  int32_t GetNormalPatternStar(const std::string& id) const { return progress_.GetNormalPatternStar(id); }
  void SetNormalPatternStar(const std::string& id, int32_t value) { progress_.SetNormalPatternStar(id, value); }  // only raises
  int32_t GetEndlessPatternStar(const std::string& id) const { return progress_.GetEndlessPatternStar(id); }
  void SetEndlessPatternStar(const std::string& id, int32_t value) { progress_.SetEndlessPatternStar(id, value); }  // only raises
  int32_t GetMaxScore(const std::string& id) const { return progress_.GetMaxScore(id); }
  bool SetMaxScore(const std::string& id, int32_t value) { return progress_.SetMaxScore(id, value); }  // only raises; true when written
  int32_t GetEndlessPatternScore(const std::string& id) const { return progress_.GetEndlessPatternScore(id); }
  void SetEndlessPatternScore(const std::string& id, int32_t value) { progress_.SetEndlessPatternScore(id, value); }  // only raises
  int32_t GetMusicCollectionItem(const std::string& id) const { return progress_.GetMusicCollectionItem(id); }
  void SetMusicCollectionItem(const std::string& id, int32_t value) { progress_.SetMusicCollectionItem(id, value); }
  int32_t GetSettlementMusicUnlockNumber(const std::string& musicName) const { return progress_.GetSettlementMusicUnlockNumber(musicName); }
  void SetSettlementMusicUnlockNumber(const std::string& musicName) { progress_.AddSettlementMusicUnlockNumber(musicName); }  // adds 1
  int32_t GetLevelStartSum(const std::string& id) const { return progress_.GetLevelStartSum(id); }
  void SetLevelStartSum(const std::string& id) { progress_.AddLevelStartSum(id); }  // adds 1
  int32_t GetFristIn(const std::string& id) const { return progress_.GetFristIn(id); }
  void SetFristIn(const std::string& id) { progress_.MarkFristIn(id); }  // writes 1
  int32_t GetPlayLevel(const std::string& id) const { return progress_.GetPlayLevel(id); }
  void SetPlayLevel(const std::string& id, int32_t value) { progress_.SetPlayLevel(id, value); }
  int32_t GetLevelsIn(const std::string& id) const { return progress_.GetLevelsIn(id); }
  void SetLevelsIn(const std::string& id, int32_t value) { progress_.SetLevelsIn(id, value); }
  int32_t GetLevelsWin(const std::string& id) const { return progress_.GetLevelsWin(id); }
  void SetLevelsWin(const std::string& id, int32_t value) { progress_.SetLevelsWin(id, value); }
  int32_t GetNewUserLevelsWin(const std::string& id) const { return progress_.GetNewUserLevelsWin(id); }
  void SetNewUserLevelsWin(const std::string& id, int32_t value) { progress_.SetNewUserLevelsWin(id, value); }
  // While the guide song is still locked: unlocks every row whose musicUnlockType is 0 (the
  // results screen calls it each time it opens).
  void UnlockAllMusic();
  int32_t GetSumStarNumber() const;     // best star-crowns of all rows together
  int32_t GetThreeStarNumber() const;   // rows with 3 or more best star-crowns
  int32_t CompleteLevelNumber() const;  // rows with a best score

  // ---- Song progress: play counters and markers ----

  int32_t PlayLevelNumber() const { return progress_.PlayLevelNumber(); }
  void PlayLevelNumber(int32_t value) { progress_.PlayLevelNumber(value); }
  int32_t CompleteLevelNumbers() const { return progress_.CompleteLevelNumbers(); }
  void CompleteLevelNumbers(int32_t value) { progress_.CompleteLevelNumbers(value); }
  int32_t PlayGameStarSum() const { return progress_.PlayGameStarSum(); }
  void PlayGameStarSum(int32_t value) { progress_.PlayGameStarSum(value); }
  int32_t GetDailySongDeliveryComplete() const { return progress_.DailySongDeliveryComplete(); }
  void SetDailySongDeliveryComplete(int32_t value) { progress_.DailySongDeliveryComplete(value); }
  int32_t GameLevelInSumNumber() const { return progress_.GameLevelInSumNumber(); }
  void GameLevelInSumNumber(int32_t value) { progress_.GameLevelInSumNumber(value); }
  int32_t MusicUnlockRedPoint() const { return progress_.MusicUnlockRedPoint(); }
  void MusicUnlockRedPoint(int32_t value) { progress_.MusicUnlockRedPoint(value); }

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

  // ---- Wallet: a balance never goes below 0 nor past the int range; the change is reported ----

  int32_t PlayerGold() const { return wallet_.Gold(); }
  int32_t PlayerGoldUpdate(IncreaseOrDecrease IOD, int32_t value) { return wallet_.UpdateGold(IOD, value); }
  int32_t PlayerDiamond() const { return wallet_.Diamonds(); }
  int32_t PlayerDiamondUpdate(IncreaseOrDecrease IOD, int32_t value) { return wallet_.UpdateDiamonds(IOD, value); }

  // ---- Guide (ExternalGuide: 0, then 4 after the first results screen; InternalGuide default 1) ----

  int32_t ExternalGuide() const { return guide_.ExternalGuide(); }
  void ExternalGuide(int32_t value) { guide_.ExternalGuide(value); }
  int32_t ExternalResurrectionGuide() const { return guide_.ExternalResurrectionGuide(); }
  void ExternalResurrectionGuide(int32_t value) { guide_.ExternalResurrectionGuide(value); }
  int32_t GuideInternalStart() const { return guide_.GuideInternalStart(); }
  void GuideInternalStart(int32_t value) { guide_.GuideInternalStart(value); }
  int32_t InternalGuide() const { return guide_.InternalGuide(); }
  void InternalGuide(int32_t value) { guide_.InternalGuide(value); }

  // ---- Settings and device layout (SetVoice 0 sound on; SetShock 1 vibration off) ----

  int32_t SetVoice() const { return settings_.SetVoice(); }
  void SetVoice(int32_t value) { settings_.SetVoice(value); }
  int32_t SoundSwitch() const { return settings_.SoundSwitch(); }  // 1 when the sound is on
  int32_t SetShock() const { return settings_.SetShock(); }
  void SetShock(int32_t value) { settings_.SetShock(value); }
  int32_t SetPost() const { return settings_.SetPost(); }
  void SetPost(int32_t value) { settings_.SetPost(value); }
  float RhythmLineHeight() const { return settings_.RhythmLineHeight(); }
  void RhythmLineHeight(float value) { settings_.RhythmLineHeight(value); }
  float RhythmLineHeightInit() const { return settings_.RhythmLineHeightInit(); }  // -999 until measured
  void RhythmLineHeightInit(float value) { settings_.RhythmLineHeightInit(value); }

  // ---- Roles, skins and themes ----

  int32_t GetRoleUnlock(const std::string& id) const { return roles_.GetRoleUnlock(id); }
  void SetRoleUnlock(const std::string& id, int32_t value) { roles_.SetRoleUnlock(id, value); }
  std::string GetSelectedRole() const { return roles_.GetSelectedRole(); }
  // Reports the role's use, marks it used ("UseSkinNumber_") and selects it.
  void SetSelectedRole(const std::string& id) { roles_.SelectRole(id); }
  int32_t GetUseSkinNumber(const std::string& name) const { return roles_.GetUseSkinNumber(name); }
  void SetUseSkinNumber(const std::string& name) { roles_.MarkSkinUsed(name); }  // writes 1
  int32_t RoleUnlockRedPoint() const { return roles_.RoleUnlockRedPoint(); }
  void RoleUnlockRedPoint(int32_t value) { roles_.RoleUnlockRedPoint(value); }
  int32_t NewRoleOnTrialData() const { return roles_.NewRoleOnTrialData(); }  // 0 none, 1 running, 2 over
  void NewRoleOnTrialData(int32_t value) { roles_.NewRoleOnTrialData(value); }
  std::string NewRoleOnTrialTimeData() const { return roles_.NewRoleOnTrialTimeData(); }  // date-time, "-1" none
  void NewRoleOnTrialTimeData(const std::string& value) { roles_.NewRoleOnTrialTimeData(value); }
  std::string NextTrialRole() const { return roles_.NextTrialRole(); }  // default "1"
  void NextTrialRole(const std::string& value) { roles_.NextTrialRole(value); }
  int32_t PlayerDefaultTheme() const { return roles_.PlayerDefaultTheme(defaultTheme); }  // default defaultTheme
  void PlayerDefaultTheme(int32_t value) { roles_.PlayerDefaultTheme(value); }
  int32_t GetThemeUnlock(int32_t themeID) const { return roles_.GetThemeUnlock(themeID); }
  void SetThemeUnlock(int32_t themeID, int32_t vlaue) { roles_.SetThemeUnlock(themeID, vlaue); }
  int32_t GetThemeUnlockNumber(int32_t themeID) const { return roles_.GetThemeUnlockNumber(themeID); }
  void SetThemeUnlockNumber(int32_t themeID) { roles_.AddThemeUnlockNumber(themeID); }  // adds 1
  // The role trial of onTrialName for onTrialTime minutes, on the engine clock (RolesThemesStore).
  bool StartRoleTrial() { return roles_.StartTrial(Roles, onTrialName, Now()); }
  std::optional<int64_t> RoleTrialRemaining() const { return roles_.TrialRemaining(onTrialTime, Now()); }
  bool EndRoleTrialIfOver() { return roles_.EndTrialIfOver(Roles, onTrialTime, Now()); }
  // The theme shop over newThemeDatas (RolesThemesStore).
  void UnlockFreeThemes() { roles_.UnlockFreeThemes(newThemeDatas); }
  RolesThemesStore::Purchase BuyTheme(const NewThemeData& theme) { return roles_.BuyTheme(theme, newThemeDatas, wallet_); }
  RolesThemesStore::AdvertProgress WatchThemeAdvert(const NewThemeData& theme) { return roles_.WatchThemeAdvert(theme, newThemeDatas); }
  void SelectTheme(int32_t id) { roles_.SelectTheme(id); }
  // A level's theme: one of the unlocked allSceneThemeDatas at random, else defaultTheme.
  int32_t LevelTheme() { return roles_.LevelTheme(allSceneThemeDatas, defaultTheme, [this](int n) { return RandomIndex(n); }); }

  // ---- Login and daily rewards (Set...Number without a value adds 1) ----

  int32_t FirstDailyReward() const { return rewards_.FirstDailyReward(); }
  void FirstDailyReward(int32_t value) { rewards_.FirstDailyReward(value); }
  int32_t GetDailyRewardSumNumber() const { return rewards_.DailyRewardSumNumber(); }
  void SetDailyRewardSumNumber(int32_t value) { rewards_.DailyRewardSumNumber(value); }
  int32_t GetRewardNumber() const { return rewards_.RewardNumber(); }
  void GetRewardNumber(int32_t value) { rewards_.RewardNumber(value); }
  int32_t LuckDrawNumber() const { return rewards_.LuckDrawNumber(); }
  void LuckDrawNumber(int32_t value) { rewards_.LuckDrawNumber(value); }
  std::string GetLoginReward() const { return rewards_.LoginReward(); }
  void SetLoginReward(const std::string& date) { rewards_.LoginReward(date); }
  int32_t GetLoginRewardUnlockNumber() const { return rewards_.LoginRewardUnlockNumber(); }
  void SetLoginRewardUnlockNumber() { rewards_.LoginRewardUnlockNumber(GetLoginRewardUnlockNumber() + 1); }
  void SetResetLoginRewardUnlockNumber() { rewards_.LoginRewardUnlockNumber(0); }
  int32_t GetLoginRewardWeek() const { return rewards_.LoginRewardWeek(); }
  void SetLoginRewardWeek() { rewards_.LoginRewardWeek(GetLoginRewardWeek() + 1); }
  int32_t GetContinuousLoginNumber() const { return rewards_.ContinuousLoginNumber(); }
  void GetContinuousLoginNumber(int32_t value) { rewards_.ContinuousLoginNumber(value); }
  std::string AutoLoginUIPanelTimer() const { return rewards_.AutoLoginUIPanelTimer(); }
  void AutoLoginUIPanelTimer(const std::string& date) { rewards_.AutoLoginUIPanelTimer(date); }
  int32_t LoginDayNumber() const { return rewards_.LoginDayNumber(); }
  void LoginDayNumber(int32_t value) { rewards_.LoginDayNumber(value); }
  // The first level of the day, claimed: true when a new day has begun since the last level
  // entry, and then today is written (IsLevelInDailyFirstTime only looks).
  bool GetLevelInDailyFirstTime() { return rewards_.ClaimDailyFirstLevel(Now()); }
  bool IsLevelInDailyFirstTime() const { return rewards_.IsDailyFirstLevel(Now()); }
  void SetLevelInDailyFirstTime(const std::string& date) { rewards_.LevelInDailyFirstTime(date); }
  int32_t GetIsFirstLeave() const { return rewards_.IsFirstLeave(); }
  void SetIsFirstLeave() { rewards_.MarkFirstLeave(); }  // writes 1 unless it is 1 already
  int32_t CumulativeNumber() const { return rewards_.CumulativeNumber(); }
  void CumulativeNumber(int32_t value) { rewards_.CumulativeNumber(value); }

  // ---- Challenge levels (today's counters start again on each new day) ----

  void SetChallengeLevelTimeUpdate(const std::string& value) { challenge_.TimeUpdate(value); }
  // The daily reset: when a new day has begun since the last one, zeroes today's challenge
  // counters, stores today and returns true; otherwise changes nothing and returns false.
  bool GetChallengeLevelTimeUpdate() { return challenge_.ResetDayIfNew(Now()); }
  bool IsShowChallengeLevelButton() const { return challenge_.IsNewDay(Now()); }  // writes nothing
  int32_t ChallengeLevelNumber() const { return challenge_.Number(); }
  void ChallengeLevelNumber(int32_t value) { challenge_.Number(value); }
  int32_t GetChallengeLevelMusicStar() const { return challenge_.MusicStar(); }
  void SetChallengeLevelMusicStar(int32_t count) { challenge_.KeepMusicStar(count); }  // only raises; -1 writes 0
  int32_t ChallengeLevelRewardNumber() const { return challenge_.RewardNumber(); }
  void ChallengeLevelRewardNumber(int32_t value) { challenge_.RewardNumber(value); }
  int32_t ChallengeLevelAdPlayNumber() const { return challenge_.AdPlayNumber(); }
  void ChallengeLevelAdPlayNumber(int32_t value) { challenge_.AdPlayNumber(value); }
  int32_t ChallengeLevelPattern() const { return challenge_.Pattern(); }
  void ChallengeLevelPattern(int32_t value) { challenge_.Pattern(value); }
  std::string CurrentChallengeLevel() const { return challenge_.CurrentLevel(); }  // "null" when none
  void CurrentChallengeLevel(const std::string& value) { challenge_.CurrentLevel(value); }
  // Today's challenge song when the challenge panel opens on its start view: a new day resets the
  // day's counters and chooses a new song (GetChallengeLevel), the first time ever one is chosen;
  // empty when no song can be chosen.
  std::string ChallengeSongOfTheDay();
  // The fourth automatic pop-up: renews the push counter for the day, then tells which of the
  // push offer and the challenge opens (the parity of pushChallengeLevelNumber alternates them).
  ChallengeRule::AutoOffer ChoosePushOrChallenge();
  // Each raises the day's count of its own and pushChallengeLevelNumber.
  void PushOpenedByItself();
  void ChallengeOpenedByItself();

  // ---- Board and dice events (...FreeDay -1: a free roll is available) ----

  std::string SieveNumberTime() const { return board_.SieveNumberTime(); }
  void SieveNumberTime(const std::string& date) { board_.SieveNumberTime(date); }
  int32_t SieveNumber() const { return board_.SieveNumber(); }
  void SieveNumber(int32_t value) { board_.SieveNumber(value); }
  int32_t SieveNumberFreeDay() const { return board_.SieveNumberFreeDay(); }
  void SieveNumberFreeDay(int32_t value) { board_.SieveNumberFreeDay(value); }
  int32_t SieveNumberAdDay() const { return board_.SieveNumberAdDay(); }
  void SieveNumberAdDay(int32_t value) { board_.SieveNumberAdDay(value); }
  int32_t MonopolyPlayDiceNumber() const { return board_.MonopolyPlayDiceNumber(); }
  void MonopolyPlayDiceNumber(int32_t value) { board_.MonopolyPlayDiceNumber(value); }
  std::string SievePlayDiceNumberTime() const { return board_.SievePlayDiceNumberTime(); }
  void SievePlayDiceNumberTime(const std::string& date) { board_.SievePlayDiceNumberTime(date); }
  int32_t SievePlayDiceNumber() const { return board_.SievePlayDiceNumber(); }
  void SievePlayDiceNumber(int32_t value) { board_.SievePlayDiceNumber(value); }
  int32_t SievePlayDiceNumberFreeDay() const { return board_.SievePlayDiceNumberFreeDay(); }
  void SievePlayDiceNumberFreeDay(int32_t value) { board_.SievePlayDiceNumberFreeDay(value); }
  int32_t SievePlayDiceNumberAdDay() const { return board_.SievePlayDiceNumberAdDay(); }
  void SievePlayDiceNumberAdDay(int32_t value) { board_.SievePlayDiceNumberAdDay(value); }
  std::string AutoPlayDiceUIPaneTimer() const { return board_.AutoPlayDiceUIPaneTimer(); }
  void AutoPlayDiceUIPaneTimer(const std::string& date) { board_.AutoPlayDiceUIPaneTimer(date); }

  // ---- Ads and offers: videos, interstitials, the gold advert, push offer and rating ----

  int32_t AdRewardADNumber() const { return ads_.AdRewardADNumber(); }
  void AdRewardADNumber(int32_t value) { ads_.AdRewardADNumber(value); }
  int32_t InsertionADsNumber() const { return ads_.InsertionADsNumber(); }
  void InsertionADsNumber(int32_t value) { ads_.InsertionADsNumber(value); }
  int32_t PushNumber() const { return ads_.PushNumber(); }
  void PushNumber(int32_t value) { ads_.PushNumber(value); }
  // The daily reset of the push counter: on a new day "PushNumber_" becomes 0 and today is stored.
  void GetPushNumberTime() { ads_.ResetPushNumberIfNewDay(Now()); }
  int32_t RateUsNumber() const { return ads_.RateUsNumber(); }
  void RateUsNumber(int32_t value) { ads_.RateUsNumber(value); }
  int32_t GoldAdNumber() const { return ads_.GoldAdNumber(); }
  void GoldAdNumber(int32_t value) { ads_.GoldAdNumber(value); }
  std::string GoldAdUpDataTime() const { return ads_.GoldAdUpDataTime(); }
  void GoldAdUpDataTime(const std::string& date) { ads_.GoldAdUpDataTime(date); }

  // ---- Reward and event rules at the engine clock's now (the feature stores apply them) ----

  bool DailyRewardOpensByItself() const { return rewards_.DailyRewardOpensByItself(); }
  void DailyRewardOpenedByItself() { rewards_.DailyRewardOpenedByItself(); }
  RewardRule::LoginDay LoginDay() const { return rewards_.LoginDay(Now()); }  // a lookup
  RewardRule::LoginClaim ClaimLogin() { return rewards_.ClaimLogin(Now()); }
  bool LoginOpensByItself() const { return rewards_.LoginOpensByItself(Now()); }
  void LoginOpenedByItself() { rewards_.LoginOpenedByItself(Now()); }
  bool IsChallengeDone() const { return challenge_.IsDone(Now()); }
  bool DiceOpensByItself() const { return board_.DiceOpensByItself(Now(), playDiceDatas.size()); }
  void DiceOpenedByItself() { board_.DiceOpenedByItself(Now()); }
  bool RateOpensByItself() const { return ads_.RateOpensByItself(); }
  AdsRule::GoldPanel OpenGoldPanel(bool isAuto) { return ads_.OpenGoldPanel(Now(), isAuto); }
  int32_t GoldAdvertsLeft() const { return ads_.GoldAdvertsLeft(Now()); }  // a lookup
  // Puts every change made so far on disk at once (a payment before the screen shows it).
  bool CommitNow() { return prefs_.Commit(); }
  bool WatchGoldAdvert() { return ads_.WatchGoldAdvert(); }

  // ---- The feature stores, for code that works with one feature ----

  SongProgressStore& songProgress() { return progress_; }
  WalletStore& wallet() { return wallet_; }
  RolesThemesStore& rolesThemes() { return roles_; }
  RewardsStore& rewards() { return rewards_; }
  ChallengeStore& challenge() { return challenge_; }
  BoardEventsStore& boardEvents() { return board_; }
  AdsStore& ads() { return ads_; }
  SettingsStore& settings() { return settings_; }

 private:
  // A uniform index in [0, count) from the engine's seeded source; without an engine (logged
  // once) from the store's own fixed-seed source.
  int RandomIndex(int count);
  void UnlockAsNextSong(const std::string& song);
  // The next-song rotation: enabled ordinary songs without a gold price, in allMusicInfoItmes order.
  std::vector<const datatable_level*> OrdinaryRotation() const;
  // The offered song of lowest id (allMusicInfoItmes is not in id order across its two halves).
  const datatable_level* LowestOffered(UnlockRule::Offer offer) const;
  std::string StoredPlayMusic() const { return progress_.StoredPlayMusic(GuideMusicName); }

  static inline GameCacheData* instance_ = nullptr;

  Reports reports_;
  Banner banner_;
  std::function<bool()> notesFalling_;
  bool warnedNoRandom_ = false;
  engine::RandomSource ownRandom_{0x7269a1e5u};

  // The feature stores share one typed view of the preference store and the reports above.
  PrefStore prefs_;
  SongProgressStore progress_{prefs_, reports_};
  WalletStore wallet_{prefs_, reports_};
  GuideStore guide_{prefs_};
  SettingsStore settings_{prefs_};
  RolesThemesStore roles_{prefs_, reports_};
  RewardsStore rewards_{prefs_};
  ChallengeStore challenge_{prefs_};
  BoardEventsStore board_{prefs_};
  AdsStore ads_{prefs_};
};

}  // namespace trilane
