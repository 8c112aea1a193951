#include "game/data/store/ChallengeStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

bool ChallengeStore::IsNewDay(const engine::DateTime& now) const {
  return DayRule::IsNewDay(prefs_.Read(keys::ChallengeLevelTimeUpdate), now, keys::ChallengeLevelTimeUpdate.name);
}

bool ChallengeStore::ResetDayIfNew(const engine::DateTime& now) {
  if (!IsNewDay(now)) return false;
  Number(0);
  TimeUpdate(DayRule::Today(now));
  prefs_.Write(keys::ChallengeLevelMusicStar, 0);
  RewardNumber(0);
  AdPlayNumber(0);
  return true;
}

}  // namespace trilane
