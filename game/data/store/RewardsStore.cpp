/*
 * Applies RewardRule to the stored reward keys: each step reads the current values, asks the rule
 * for the outcome and writes the result through PrefStore. The OpensByItself checks write nothing;
 * their OpenedByItself partners record the opening and must follow it, or the check goes on
 * answering true. Nothing here calls Commit, so the writes of a step are left to the frame's
 * commit.
 */
#include "game/data/store/RewardsStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

bool RewardsStore::IsDailyFirstLevel(const engine::DateTime& now) const {
  return RewardRule::FirstLevelOfDay(prefs_.Read(keys::LevelInDailyFirstTime), now).first;
}

bool RewardsStore::ClaimDailyFirstLevel(const engine::DateTime& now) {
  RewardRule::FirstLevel first = RewardRule::FirstLevelOfDay(prefs_.Read(keys::LevelInDailyFirstTime), now);
  // Written only for a new day, so later levels of the same day leave the key alone.
  if (first.first) prefs_.Write(keys::LevelInDailyFirstTime, first.after);
  return first.first;
}

void RewardsStore::ResultCounted() {
  prefs_.Write(keys::PlayLevelNumber, RewardRule::ResultCounted(prefs_.Read(keys::PlayLevelNumber)));
}

bool RewardsStore::DailyRewardOpensByItself() const {
  return RewardRule::DailyRewardOpensByItself(prefs_.Read(keys::PlayLevelNumber), DailyRewardSumNumber());
}

// Copies the results count into the sum, which is what makes the check above answer false until
// the next multiple of 5.
void RewardsStore::DailyRewardOpenedByItself() { DailyRewardSumNumber(prefs_.Read(keys::PlayLevelNumber)); }

void RewardsStore::DailyRewardPrizeTaken(bool song, int32_t gold) {
  int32_t after = RewardRule::FirstDailyRewardAfter(FirstDailyReward(), song, gold);
  if (after != FirstDailyReward()) FirstDailyReward(after);
}

LoginState RewardsStore::Login() const {
  // The values are matched to LoginState by position, and three of them are int32_t: a swapped
  // order would still compile and mix up the counters.
  return {LoginReward(), LoginRewardUnlockNumber(), LoginRewardWeek(), ContinuousLoginNumber()};
}

RewardRule::LoginClaim RewardsStore::ClaimLogin(const engine::DateTime& now) {
  LoginState before = Login();
  RewardRule::LoginClaim claim = RewardRule::ClaimLogin(before, now);
  // `before` must be the raw stored state. If the stored unlock number is -2, a claim makes it 1,
  // and the comparison in Store sees the change and replaces the bad value. The returned claim
  // tells the caller what to pay; no gold is granted here.
  Store(before, claim.after);
  return claim;
}

bool RewardsStore::LoginOpensByItself(const engine::DateTime& now) const {
  return RewardRule::LoginOpensByItself(AutoLoginUIPanelTimer(), now);
}

void RewardsStore::LoginOpenedByItself(const engine::DateTime& now) { AutoLoginUIPanelTimer(DayRule::Today(now)); }

LevelProgressState RewardsStore::LevelProgress() const { return {RewardNumber(), LuckDrawNumber(), CumulativeNumber()}; }

void RewardsStore::NewScratchCards() {
  LevelProgressState before = LevelProgress();
  Store(before, RewardRule::NewScratchCards(before));
}

void RewardsStore::ScratchPrizeTaken(bool largePrize) {
  LevelProgressState before = LevelProgress();
  // Both counters of a large prize and the running total go out in this one call, so they belong
  // to the same frame's commit.
  Store(before, RewardRule::ScratchPrizeTaken(before, largePrize));
}

void RewardsStore::Store(const LoginState& before, const LoginState& after) {
  // Compares field by field, so unchanged keys are not written. A new LoginState field needs its
  // own line here, or its changes are lost.
  if (after.claimDate != before.claimDate) LoginReward(after.claimDate);
  if (after.unlockNumber != before.unlockNumber) LoginRewardUnlockNumber(after.unlockNumber);
  if (after.week != before.week) LoginRewardWeek(after.week);
  if (after.continuous != before.continuous) ContinuousLoginNumber(after.continuous);
}

void RewardsStore::Store(const LevelProgressState& before, const LevelProgressState& after) {
  if (after.rewardNumber != before.rewardNumber) RewardNumber(after.rewardNumber);
  if (after.luckDrawNumber != before.luckDrawNumber) LuckDrawNumber(after.luckDrawNumber);
  if (after.cumulative != before.cumulative) CumulativeNumber(after.cumulative);
}

}  // namespace trilane
