/*
 * Runs the challenge rules on the stored keys: Day takes a snapshot, ChallengeRule returns the
 * state after, and Store writes the differences. When a rule changes nothing, nothing is written.
 */
#include "game/data/store/ChallengeStore.h"

#include "game/data/store/DayRule.h"

namespace trilane {

bool ChallengeStore::IsNewDay(const engine::DateTime& now) const {
  return DayRule::IsNewDay(prefs_.Read(keys::ChallengeLevelTimeUpdate), now, keys::ChallengeLevelTimeUpdate.name);
}

bool ChallengeStore::ResetDayIfNew(const engine::DateTime& now) {
  ChallengeState before = Day();
  ChallengeRule::Reset reset = ChallengeRule::ResetDay(before, now);
  Store(before, reset.after);
  return reset.reset;
}

// Follows ChallengeState's field order; the four counters share a type, so a swap would compile.
ChallengeState ChallengeStore::Day() const {
  return {prefs_.Read(keys::ChallengeLevelTimeUpdate), Number(), MusicStar(), RewardNumber(), AdPlayNumber(),
          CurrentLevel()};
}

ChallengeRule::Song ChallengeStore::SongOfTheDay(const engine::DateTime& now,
                                                 const std::function<std::string()>& choose) {
  ChallengeState before = Day();
  ChallengeRule::Song song = ChallengeRule::SongOfTheDay(before, now, choose);
  Store(before, song.after);
  return song;
}

// The raised tier is stored before the rows are returned, so the caller must pay them from this
// result: asking again the same day gives an empty range.
ChallengeRule::Tiers ChallengeStore::Result(int32_t milestones, size_t rows) {
  ChallengeState before = Day();
  ChallengeRule::Tiers tiers = ChallengeRule::Result(before, milestones, rows);
  Store(before, tiers.after);
  return tiers;
}

void ChallengeStore::Store(const ChallengeState& before, const ChallengeState& after) {
  if (after.timeUpdate != before.timeUpdate) TimeUpdate(after.timeUpdate);
  if (after.number != before.number) Number(after.number);
  // Written directly because KeepMusicStar only raises, and a daily reset from 7 to 0 would be
  // lost.
  if (after.musicStar != before.musicStar) prefs_.Write(keys::ChallengeLevelMusicStar, after.musicStar);
  if (after.rewardNumber != before.rewardNumber) RewardNumber(after.rewardNumber);
  if (after.adPlayNumber != before.adPlayNumber) AdPlayNumber(after.adPlayNumber);
  if (after.currentLevel != before.currentLevel) CurrentLevel(after.currentLevel);
}

}  // namespace trilane
