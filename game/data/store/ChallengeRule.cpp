/*
 * Computes the daily challenge's next state from a stored one without writing anything. ResetDay
 * and SongOfTheDay share one test for a new day, and SongOfTheDay builds on ResetDay's result.
 * Callers get a full copy of the state in `after` and must store it for the change to last.
 */
#include "game/data/store/ChallengeRule.h"

#include <algorithm>

#include "game/data/store/DayRule.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {
bool IsNewDay(const ChallengeState& stored, const engine::DateTime& now) {
  return DayRule::IsNewDay(stored.timeUpdate, now, keys::ChallengeLevelTimeUpdate.name);
}
}  // namespace

// The current song is left in place; replacing it is SongOfTheDay's part.
ChallengeRule::Reset ChallengeRule::ResetDay(const ChallengeState& stored, const engine::DateTime& now) {
  Reset r{false, stored};
  if (!IsNewDay(stored, now)) return r;
  r.reset = true;
  r.after.timeUpdate = DayRule::Today(now);
  r.after.number = 0;
  r.after.musicStar = 0;
  r.after.rewardNumber = 0;
  r.after.adPlayNumber = 0;
  return r;
}

ChallengeRule::Song ChallengeRule::SongOfTheDay(const ChallengeState& stored, const engine::DateTime& now,
                                                const std::function<std::string()>& choose) {
  Song s{stored.currentLevel == kNoSong ? std::string() : stored.currentLevel, false, stored};
  bool firstEver = stored.currentLevel == kNoSong;
  // The first time ever skips ResetDay, so counters already stored survive.
  if (!firstEver) {
    Reset reset = ResetDay(stored, now);
    s.after = reset.after;
    if (!reset.reset) return s;
  }
  std::string song = choose ? choose() : std::string();
  // After a reset, `s.after` already carries today's date, so the old song then stays for the
  // whole day. On the first time ever the date is untouched.
  if (song.empty()) {
    engine::Log::Warningf("GameCacheData: no song for today's challenge; {0} keeps \"{1}\"",
                          keys::CurrentChallengeLevel.name, stored.currentLevel);
    return s;
  }
  s.song = song;
  s.chosen = true;
  s.after.currentLevel = song;
  if (firstEver) s.after.timeUpdate = DayRule::Today(now);
  return s;
}

bool ChallengeRule::IsDone(const ChallengeState& stored, const engine::DateTime& now) {
  // Counters from an earlier day don't count, even before a reset has cleared them.
  return !IsNewDay(stored, now) && (stored.number >= kOpeningsPerDay || stored.musicStar > 8);
}

int32_t ChallengeRule::Tier(int32_t milestones) {
  if (milestones >= 9) return 3;
  if (milestones >= 6) return 2;
  if (milestones >= 3) return 1;
  return 0;
}

// With tier 1 paid, 7 milestones and 3 rows, the tier is 2 and the range is [1, 2): only the
// second row is paid. A later result of 4 milestones gives the empty range [2, 2), because endRow
// never falls below firstRow.
ChallengeRule::Tiers ChallengeRule::Result(const ChallengeState& stored, int32_t milestones, size_t rows) {
  Tiers t{Tier(milestones), 0, 0, stored};
  int32_t paid = std::clamp(stored.rewardNumber, 0, kMaxTier);
  t.firstRow = std::min(static_cast<size_t>(paid), rows);
  t.endRow = std::max(t.firstRow, std::min(static_cast<size_t>(t.tier), rows));
  if (stored.rewardNumber < t.tier) t.after.rewardNumber = t.tier;
  return t;
}

ChallengeRule::AutoOffer ChallengeRule::PushOrChallenge(int32_t pushChallengeLevelNumber, int32_t pushNumber,
                                                       bool challengeDone) {
  bool pushFull = pushNumber >= kPushOffersPerDay;
  // Comparing with 0 rather than 1 also catches negative odd numbers, whose remainder is -1.
  bool odd = pushChallengeLevelNumber % 2 != 0;
  if (odd) {
    if (!pushFull) return AutoOffer::Push;
    return challengeDone ? AutoOffer::None : AutoOffer::Challenge;
  }
  if (!challengeDone) return AutoOffer::Challenge;
  return pushFull ? AutoOffer::None : AutoOffer::Push;
}

}  // namespace trilane
