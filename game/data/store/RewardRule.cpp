/*
 * Computes the next state of the login, daily and level-progress rewards from stored values,
 * without touching the preference store. Date questions go to DayRule, and the key names used here
 * serve its calls and the log messages. A claim is built on the same Login calculation the panel
 * shows, so the day displayed and the day claimed agree for the same state and time. Callers store
 * the returned state themselves.
 */
#include "game/data/store/RewardRule.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/data/store/DayRule.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/Log.h"

namespace trilane {

RewardRule::FirstLevel RewardRule::FirstLevelOfDay(std::string_view stored, const engine::DateTime& now) {
  if (!DayRule::IsNewDay(stored, now, keys::LevelInDailyFirstTime.name)) return {false, std::string(stored)};
  return {true, DayRule::Today(now)};
}

int32_t RewardRule::ResultCounted(int32_t playLevelNumber) {
  if (playLevelNumber < 0) {
    engine::Log::Warningf("GameCacheData: {0} holds {1}; counted from 0", keys::PlayLevelNumber.name, playLevelNumber);
    return 1;
  }
  // Adding 1 to the largest int32_t would be signed overflow, so the count stays there.
  return playLevelNumber == std::numeric_limits<int32_t>::max() ? playLevelNumber : playLevelNumber + 1;
}

bool RewardRule::DailyRewardOpensByItself(int32_t playLevelNumber, int32_t dailyRewardSum) {
  // At count 5 with sum 0 this is true; once the sum is stored as 5 it is false until the count
  // reaches 10.
  return playLevelNumber > 0 && playLevelNumber % kDailyRewardEvery == 0 && playLevelNumber != dailyRewardSum;
}

int32_t RewardRule::FirstDailyRewardAfter(int32_t stored, bool song, int32_t gold) {
  return stored != 0 || song || gold >= kFirstPrizeGold ? 1 : 0;
}

RewardRule::LoginDay RewardRule::Login(const LoginState& stored, const engine::DateTime& now) {
  int32_t unlock = stored.unlockNumber;
  if (unlock < 0) {
    engine::Log::Warningf("GameCacheData: {0} holds {1}; read as 0", keys::LoginRewardUnlockNumber.name, unlock);
    unlock = 0;
  }
  int32_t week = stored.week;
  if (week < 0) {
    engine::Log::Warningf("GameCacheData: {0} holds {1}; read as 0", keys::LoginRewardWeek.name, week);
    week = 0;
  }
  // Built before the week can roll over, so on the day of the seventh claim the panel still gets
  // the finished week, with day 7.
  LoginDay day{false, week, std::min(unlock, kLoginDays), stored.continuous};
  std::optional<int64_t> days = DayRule::DayIndex(stored.claimDate, now, keys::LoginReward.name);
  if (days && *days < 1) return day;  // claimed today, or the clock was set back
  day.claimable = true;
  // Without a day difference the stored run is kept. Otherwise a run of 4 becomes 5 after one day
  // and 0 after two or more.
  if (days) day.continuous = *days == 1 ? stored.continuous + 1 : 0;
  // Reached on a later day than the seventh claim: week 0 with 7 claimed becomes week 1, day 0.
  if (unlock >= kLoginDays) {
    day.week = week + 1;
    day.day = 0;
  }
  return day;
}

RewardRule::LoginClaim RewardRule::ClaimLogin(const LoginState& stored, const engine::DateTime& now) {
  // `after` starts as an exact copy of the stored state, so a refused claim compares equal to it
  // and leads to no write.
  LoginClaim claim{false, Login(stored, now), stored};
  if (!claim.day.claimable) return claim;
  claim.claimed = true;
  claim.after.claimDate = DayRule::Today(now);
  claim.after.week = claim.day.week;
  claim.after.unlockNumber = claim.day.day + 1;
  claim.after.continuous = claim.day.continuous;
  return claim;
}

size_t RewardRule::LoginWeekIndex(int32_t week, size_t weeks) {
  if (week < 0 || weeks == 0) return 0;
  // With 4 configured weeks, week 6 gives index 3. The check above keeps a negative week from
  // turning into a huge size_t and weeks - 1 from wrapping.
  return std::min(static_cast<size_t>(week), weeks - 1);
}

bool RewardRule::LoginOpensByItself(std::string_view autoTimer, const engine::DateTime& now) {
  return DayRule::IsNewDay(autoTimer, now, keys::AutoLoginUIPanelTimer.name);
}

LevelProgressState RewardRule::NewScratchCards(const LevelProgressState& stored) {
  LevelProgressState after = stored;
  after.luckDrawNumber += 1;
  return after;
}

LevelProgressState RewardRule::ScratchPrizeTaken(const LevelProgressState& stored, bool largePrize) {
  LevelProgressState after = stored;
  after.cumulative += 1;
  if (largePrize) {
    after.rewardNumber += 1;
    // A large prize turns counters 2, 4, 9 (large prizes, draws, total) into 3, 0, 10; a small one
    // gives 2, 4, 10.
    after.luckDrawNumber = 0;
  }
  return after;
}

}  // namespace trilane
