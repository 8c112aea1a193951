#pragma once
// The rules of the login and daily rewards, the first level of the day and the counters of the
// level-progress reward, as pure functions: the stored values and the local "now" go in, the
// answer and the values to store come out. RewardsStore reads the keys, applies a rule and writes
// back what changed in one go, so that one frame's commit holds the whole step.
//
// Days are the device's local calendar days (DayRule). A clock set back begins no new day; a clock
// set years ahead begins exactly one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/DateTime.h"

namespace trilane {

// The login ladder as stored: "LoginReward_", "LoginRewardUnlockNumber_", "LoginRewardWeek_",
// "GetContinuousLoginNumber_".
struct LoginState {
  std::string claimDate = "-1";  // date of the last claim, "-1" before the first
  int32_t unlockNumber = 0;      // days claimed in the current week, 0 to 7
  int32_t week = 0;              // index of the current week
  int32_t continuous = 0;        // claims on consecutive days
  bool operator==(const LoginState&) const = default;
};

// The level-progress reward's counters: "GetRewardNumber_", "LuckDrawNumber_", "_CumulativeNumber_".
struct LevelProgressState {
  int32_t rewardNumber = 0;    // large prizes granted so far
  int32_t luckDrawNumber = 0;  // sets of cards since the last large prize
  int32_t cumulative = 0;      // prizes taken, ever
  bool operator==(const LevelProgressState&) const = default;
};

class RewardRule {
 public:
  static constexpr int32_t kDailyRewardEvery = 5;  // results between two card flips
  static constexpr int32_t kLoginDays = 7;         // days of a login week
  static constexpr int32_t kFirstPrizeGold = 3000; // a first card-flip prize of this much gold counts as won

  // ---- First level of the day ("LevelInDailyFirstTime_") ----
  struct FirstLevel {
    bool first = false;
    std::string after;  // the stored date after the entry: today when first, else unchanged
  };
  static FirstLevel FirstLevelOfDay(std::string_view stored, const engine::DateTime& now);

  // ---- Daily reward (the card flip) ----
  // "PlayLevelNumber_" after one more results screen. A negative count is not a count: it is
  // logged and counted from 0; the count stops at its largest value rather than wrapping.
  static int32_t ResultCounted(int32_t playLevelNumber);
  // Opens by itself when the results count is a non-zero multiple of 5 it has not opened at yet;
  // opening by itself stores the count as the sum, so once per multiple.
  static bool DailyRewardOpensByItself(int32_t playLevelNumber, int32_t dailyRewardSum);
  // "FirstDailyReward_" after a card-flip prize: 1 once a song, or gold of kFirstPrizeGold or
  // more, is won.
  static int32_t FirstDailyRewardAfter(int32_t stored, bool song, int32_t gold);

  // ---- Login reward ----
  struct LoginDay {
    bool claimable = false;  // the last claim lies on an earlier day, or there was none
    int32_t week = 0;        // the week of today's day (one past a completed week when claimable)
    int32_t day = 0;         // index of today's day in that week: the days claimed before it
    int32_t continuous = 0;  // the consecutive-day count once today's day is claimed
  };
  // What the login panel shows now; writes nothing, so opening it any number of times changes
  // nothing. A gap of exactly one day continues the run of consecutive days, a longer one (or a
  // clock set years ahead) starts it again at 0, the first claim ever leaves it as it is.
  static LoginDay Login(const LoginState& stored, const engine::DateTime& now);

  struct LoginClaim {
    bool claimed = false;  // false when today's day is claimed already: nothing is paid
    LoginDay day;          // the day claimed (the week and day the panel pays)
    LoginState after;
  };
  // Claims today's day: the week rolls over after seven claims, the date becomes today and one
  // more day counts as claimed.
  static LoginClaim ClaimLogin(const LoginState& stored, const engine::DateTime& now);

  // The index into the configured weeks for a week number: past the last configured week the
  // last one repeats. `weeks` must not be 0.
  static size_t LoginWeekIndex(int32_t week, size_t weeks);

  // The login panel opens by itself at most once per calendar day ("AutoLoginUIPanelTimer_").
  static bool LoginOpensByItself(std::string_view autoTimer, const engine::DateTime& now);

  // ---- Level-progress reward ----
  // A new set of scratch cards is dealt.
  static LevelProgressState NewScratchCards(const LevelProgressState& stored);
  // A prize is taken; a large one (10000 gold, a role, a song) starts the count of draws again.
  static LevelProgressState ScratchPrizeTaken(const LevelProgressState& stored, bool largePrize);
};

}  // namespace trilane
