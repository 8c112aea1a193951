#pragma once
// The login reward's weeks as the game pays them. Content gives `landRewards`, one record of seven
// days per week; a day may be damaged in ways the panel cannot pay: missing from its week (no
// prize kind), a kind other than gold, song or role, a song or role that the tables do not know,
// or gold of no amount. Check puts each such day right once, when the tables are read: it is paid
// as the table's smallest gold day instead, with one log line naming the week and the day. A day
// number that does not match its place is numbered by its place. An empty list becomes one week
// of that gold, so the panel always has a week to show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"

namespace trilane {

class LoginRewardTable {
 public:
  // The gold a day is paid instead when the table has no sound gold day to copy.
  static constexpr int32_t kFallbackGold = 100;
  // The picture of the fallback gold day when the table names none.
  static constexpr const char* kFallbackGoldPicture = "login/coins_few";

  using Known = std::function<bool(const std::string&)>;
  // Puts `weeks` right as above; `songKnown` and `roleKnown` say whether an id names a song of
  // the level table and a role of the role table. Answers how many days were replaced.
  static int Check(std::vector<LoginBonus>& weeks, const Known& songKnown, const Known& roleKnown);

  // Day `index` (0 to 6) of a week; null for any other index.
  static const LandReward* Day(const LoginBonus& week, int index);
  static LandReward* Day(LoginBonus& week, int index);
};

}  // namespace trilane
