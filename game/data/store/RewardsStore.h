#pragma once
// Login and daily rewards: the daily reward and the level-progress reward, the login-reward
// weeks, login counters and the first level of the day. Day rules take the local "now"; the rules
// themselves are RewardRule's, applied here to the stored keys (each step writes what it changes
// in one call, so one frame's commit holds it whole).
#include <cstdint>
#include <string>

#include "game/data/store/PrefStore.h"
#include "game/data/store/RewardRule.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class RewardsStore {
 public:
  explicit RewardsStore(PrefStore& prefs) : prefs_(prefs) {}

  int32_t FirstDailyReward() const { return prefs_.Read(keys::FirstDailyReward); }
  void FirstDailyReward(int32_t value) { prefs_.Write(keys::FirstDailyReward, value); }
  int32_t DailyRewardSumNumber() const { return prefs_.Read(keys::DailyRewardSumNumber); }
  void DailyRewardSumNumber(int32_t value) { prefs_.Write(keys::DailyRewardSumNumber, value); }
  int32_t RewardNumber() const { return prefs_.Read(keys::GetRewardNumber); }
  void RewardNumber(int32_t value) { prefs_.Write(keys::GetRewardNumber, value); }
  int32_t LuckDrawNumber() const { return prefs_.Read(keys::LuckDrawNumber); }
  void LuckDrawNumber(int32_t value) { prefs_.Write(keys::LuckDrawNumber, value); }

  std::string LoginReward() const { return prefs_.Read(keys::LoginReward); }
  void LoginReward(const std::string& date) { prefs_.Write(keys::LoginReward, date); }
  int32_t LoginRewardUnlockNumber() const { return prefs_.Read(keys::LoginRewardUnlockNumber); }
  void LoginRewardUnlockNumber(int32_t value) { prefs_.Write(keys::LoginRewardUnlockNumber, value); }
  int32_t LoginRewardWeek() const { return prefs_.Read(keys::LoginRewardWeek); }
  void LoginRewardWeek(int32_t value) { prefs_.Write(keys::LoginRewardWeek, value); }
  int32_t ContinuousLoginNumber() const { return prefs_.Read(keys::ContinuousLoginNumber); }
  void ContinuousLoginNumber(int32_t value) { prefs_.Write(keys::ContinuousLoginNumber, value); }
  std::string AutoLoginUIPanelTimer() const { return prefs_.Read(keys::AutoLoginUIPanelTimer); }
  void AutoLoginUIPanelTimer(const std::string& date) { prefs_.Write(keys::AutoLoginUIPanelTimer, date); }
  int32_t LoginDayNumber() const { return prefs_.Read(keys::LoginDayNumber); }
  void LoginDayNumber(int32_t value) { prefs_.Write(keys::LoginDayNumber, value); }
  int32_t IsFirstLeave() const { return prefs_.Read(keys::IsFirstLeave); }
  void MarkFirstLeave() {
    if (IsFirstLeave() != 1) prefs_.Write(keys::IsFirstLeave, 1);
  }
  int32_t CumulativeNumber() const { return prefs_.Read(keys::CumulativeNumber); }
  void CumulativeNumber(int32_t value) { prefs_.Write(keys::CumulativeNumber, value); }

  // First level of the day: whether a new day has begun since the last level entry marked; a
  // lookup.
  bool IsDailyFirstLevel(const engine::DateTime& now) const;
  // The same answer, and a true one marks today, so that the day's later levels answer false.
  bool ClaimDailyFirstLevel(const engine::DateTime& now);
  void LevelInDailyFirstTime(const std::string& date) { prefs_.Write(keys::LevelInDailyFirstTime, date); }

  // ---- Daily reward (reads the results count "PlayLevelNumber_") ----
  // The results screen counts one more result.
  void ResultCounted();
  bool DailyRewardOpensByItself() const;
  // The card flip opened by itself: it will not again at this results count.
  void DailyRewardOpenedByItself();
  // A card-flip prize was paid (a song, or `gold` gold).
  void DailyRewardPrizeTaken(bool song, int32_t gold);

  // ---- Login reward ----
  LoginState Login() const;
  // What the login panel shows now; a lookup.
  RewardRule::LoginDay LoginDay(const engine::DateTime& now) const { return RewardRule::Login(Login(), now); }
  // Claims today's day (refused, changing nothing, when it is claimed already).
  RewardRule::LoginClaim ClaimLogin(const engine::DateTime& now);
  bool LoginOpensByItself(const engine::DateTime& now) const;
  void LoginOpenedByItself(const engine::DateTime& now);

  // ---- Level-progress reward ----
  LevelProgressState LevelProgress() const;
  void NewScratchCards();
  void ScratchPrizeTaken(bool largePrize);

 private:
  void Store(const LoginState& before, const LoginState& after);
  void Store(const LevelProgressState& before, const LevelProgressState& after);

  PrefStore& prefs_;
};

}  // namespace trilane
