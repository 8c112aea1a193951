#pragma once
// The daily challenge: today's counters, the day's best star-crowns, the reward tier already paid,
// the song and whether a challenge is being played. The counters start again on each new day
// (ResetDayIfNew), which the home screen asks for when it opens. The day rules are
// ChallengeRule's, applied here to the stored keys in one call each.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "game/data/store/ChallengeRule.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class ChallengeStore {
 public:
  explicit ChallengeStore(PrefStore& prefs) : prefs_(prefs) {}

  void TimeUpdate(const std::string& date) { prefs_.Write(keys::ChallengeLevelTimeUpdate, date); }
  // A new day has begun since the last reset; a lookup.
  bool IsNewDay(const engine::DateTime& now) const;
  // On a new day: zeroes today's counters, stores today and returns true; otherwise changes
  // nothing and returns false.
  bool ResetDayIfNew(const engine::DateTime& now);

  int32_t Number() const { return prefs_.Read(keys::ChallengeLevelNumber); }
  void Number(int32_t value) { prefs_.Write(keys::ChallengeLevelNumber, value); }
  int32_t MusicStar() const { return prefs_.Read(keys::ChallengeLevelMusicStar); }
  // Keeps the day's best: only raises; -1 writes 0.
  void KeepMusicStar(int32_t count) {
    if (count == -1)
      prefs_.Write(keys::ChallengeLevelMusicStar, 0);
    else if (count > MusicStar())
      prefs_.Write(keys::ChallengeLevelMusicStar, count);
  }
  int32_t RewardNumber() const { return prefs_.Read(keys::ChallengeLevelRewardNumber); }
  void RewardNumber(int32_t value) { prefs_.Write(keys::ChallengeLevelRewardNumber, value); }
  int32_t AdPlayNumber() const { return prefs_.Read(keys::ChallengeLevelAdPlayNumber); }
  void AdPlayNumber(int32_t value) { prefs_.Write(keys::ChallengeLevelAdPlayNumber, value); }
  int32_t Pattern() const { return prefs_.Read(keys::ChallengeLevelPattern); }
  void Pattern(int32_t value) { prefs_.Write(keys::ChallengeLevelPattern, value); }
  std::string CurrentLevel() const { return prefs_.Read(keys::CurrentChallengeLevel); }
  void CurrentLevel(const std::string& value) { prefs_.Write(keys::CurrentChallengeLevel, value); }

  ChallengeState Day() const;
  // Today's song when the panel opens on its start view (ChallengeRule::SongOfTheDay); `choose`
  // picks a new one when one is needed.
  ChallengeRule::Song SongOfTheDay(const engine::DateTime& now, const std::function<std::string()>& choose);
  // No more of the challenge today; a lookup.
  bool IsDone(const engine::DateTime& now) const { return ChallengeRule::IsDone(Day(), now); }
  // The panel opened by itself: one more of the day's automatic openings.
  void OpenedByItself() { Number(Number() + 1); }
  // A challenge result of `milestones`: the reward rows to pay of `rows`, the paid tier raised.
  ChallengeRule::Tiers Result(int32_t milestones, size_t rows);

 private:
  void Store(const ChallengeState& before, const ChallengeState& after);

  PrefStore& prefs_;
};

}  // namespace trilane
