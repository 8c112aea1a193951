/*
 * Makes each day of the login reward payable before the game uses the table. Check first scans the
 * weeks for the smallest valid gold day, builds a substitute from it, and then walks the weeks
 * again, asking Fault about each day and overwriting those that get an answer. The scan has to
 * finish first, because the substitute may come from a later week than the day it replaces.
 */
#include "game/data/LoginRewardTable.h"

#include <optional>

#include "platform/engine/Log.h"

namespace trilane {

namespace {

constexpr int kDays = 7;
// The order must match the cases of Day, since the log lines use the same index for both.
constexpr const char* kDayNames[kDays] = {"OneDay", "TwoDay", "ThreeDay", "FourDay", "FiveDay", "SixDay", "SevenDay"};

// Why a day cannot be paid as it stands; empty when it can.
std::string Fault(const LandReward& day, const LoginRewardTable::Known& songKnown,
                  const LoginRewardTable::Known& roleKnown) {
  // Each text continues the log sentence that Check begins with the week and day, as in "week 1
  // ThreeDay gives gold of no amount (0)".
  switch (day.landRweardType) {
    case LandRweardType::Diamond:
      if (day.diamondNumber <= 0) return "gives gold of no amount (" + std::to_string(day.diamondNumber) + ")";
      return {};
    case LandRweardType::Music:
      if (!songKnown(day.musicName)) return "names the song \"" + day.musicName + "\", which the level table does not have";
      return {};
    case LandRweardType::Role:
      if (!roleKnown(day.roleIdName)) return "names the role \"" + day.roleIdName + "\", which the role table does not have";
      return {};
    case LandRweardType::None:
      return "is missing or gives nothing";
    default:
      return "gives a prize kind the login reward does not pay";
  }
}

}  // namespace

const LandReward* LoginRewardTable::Day(const LoginBonus& week, int index) {
  switch (index) {
    case 0: return &week.OneDay;
    case 1: return &week.TwoDay;
    case 2: return &week.ThreeDay;
    case 3: return &week.FourDay;
    case 4: return &week.FiveDay;
    case 5: return &week.SixDay;
    case 6: return &week.SevenDay;
    default: return nullptr;
  }
}

LandReward* LoginRewardTable::Day(LoginBonus& week, int index) {
  // The cast to const picks the other overload; without it this one would call itself without end.
  // Casting const away again is valid because the week came in as non-const.
  return const_cast<LandReward*>(Day(static_cast<const LoginBonus&>(week), index));
}

int LoginRewardTable::Check(std::vector<LoginBonus>& weeks, const Known& songKnown, const Known& roleKnown) {
  // The smallest sound gold day of the whole table stands in for every day that cannot be paid.
  std::optional<LandReward> smallest;
  for (const LoginBonus& week : weeks)
    for (int i = 0; i < kDays; ++i) {
      const LandReward& day = *Day(week, i);
      if (day.landRweardType == LandRweardType::Diamond && day.diamondNumber > 0 &&
          (!smallest || day.diamondNumber < smallest->diamondNumber))
        smallest = day;
    }
  // Only the amount and picture are taken over. With gold days of 0, 50 and 20 the amount is 20,
  // as 0 does not count; on a tie the earlier day supplies the picture.
  LandReward gold;
  gold.landRweardType = LandRweardType::Diamond;
  gold.diamondNumber = smallest ? smallest->diamondNumber : kFallbackGold;
  gold.head = smallest && !smallest->head.empty() ? smallest->head : kFallbackGoldPicture;

  if (weeks.empty()) {
    engine::Log::Errorf("GameCacheData: landRewards has no week; every login day pays {0} gold", gold.diamondNumber);
    // These days are payable when the loop below reaches them, so they are numbered there but not
    // counted as replaced.
    weeks.emplace_back();
    for (int i = 0; i < kDays; ++i) *Day(weeks.front(), i) = gold;
  }

  int replaced = 0;
  for (size_t w = 0; w < weeks.size(); ++w)
    for (int i = 0; i < kDays; ++i) {
      LandReward& day = *Day(weeks[w], i);
      const std::string fault = Fault(day, songKnown, roleKnown);
      if (!fault.empty()) {
        engine::Log::Errorf("GameCacheData: landRewards week {0} {1} {2}; it pays {3} gold instead", w + 1,
                            kDayNames[i], fault, gold.diamondNumber);
        day = gold;
        ++replaced;
      }
      // A replaced day takes its number here without a second log line, since its fault has
      // already been reported.
      if (day.id != i + 1) {
        if (fault.empty())
          engine::Log::Warningf("GameCacheData: landRewards week {0} {1} is numbered {2}; shown as day {3}", w + 1,
                                kDayNames[i], day.id, i + 1);
        day.id = i + 1;
      }
    }
  return replaced;
}

}  // namespace trilane
