#include "game/data/store/RewardsStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

bool RewardsStore::IsDailyFirstLevel(const engine::DateTime& now) const {
  return DayRule::IsNewDay(prefs_.Read(keys::LevelInDailyFirstTime), now, keys::LevelInDailyFirstTime.name);
}

bool RewardsStore::ClaimDailyFirstLevel(const engine::DateTime& now) {
  if (!IsDailyFirstLevel(now)) return false;
  prefs_.Write(keys::LevelInDailyFirstTime, DayRule::Today(now));
  return true;
}

}  // namespace trilane
