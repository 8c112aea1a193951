#pragma once
// The daily challenge's day rules and the alternation of the automatic push offer and challenge,
// as pure functions of the stored values and the local "now". ChallengeStore (and GameCacheData,
// for the alternation, which also needs the push counter and the run-time parity) reads the keys,
// applies a rule and writes back what changed in one go.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/DateTime.h"

namespace trilane {

// The day's challenge as stored: "ChallengeLevelTimeUpdate_", "ChallengeLevelNumber_",
// "ChallengeLevelMusicStar_", "ChallengeLevelRewardNumber_", "ChallengeLevelAdPlayNumber_",
// "CurrentChallengeLevel_".
struct ChallengeState {
  std::string timeUpdate = "-1";   // date of the last daily reset
  int32_t number = 0;              // automatic openings today
  int32_t musicStar = 0;           // today's best star-crowns
  int32_t rewardNumber = 0;        // highest reward tier paid today
  int32_t adPlayNumber = 0;        // 1: today's song was unlocked by a video
  std::string currentLevel = "null";  // musicPath of today's song, "null" before the first
  bool operator==(const ChallengeState&) const = default;
};

class ChallengeRule {
 public:
  static constexpr const char* kNoSong = "null";
  static constexpr int32_t kOpeningsPerDay = 5;  // automatic challenge panels a day
  static constexpr int32_t kMaxTier = 3;

  struct Reset {
    bool reset = false;  // a new day had begun: today's counters start again
    ChallengeState after;
  };
  // On a new day (or never reset) the day's counters become 0 and today is stored.
  static Reset ResetDay(const ChallengeState& stored, const engine::DateTime& now);

  struct Song {
    std::string song;     // today's song; empty when none could be chosen
    bool chosen = false;  // a new song was chosen now
    ChallengeState after;
  };
  // Today's song when the challenge panel opens: a new day chooses a new one, the same day keeps
  // it. The first time ever a song is chosen and today stored as the reset date, the counters
  // left as they are. `choose` gives a song's musicPath, empty when there is none; without one
  // the stored song stays (and "null" stays "null", so that the next opening tries again).
  static Song SongOfTheDay(const ChallengeState& stored, const engine::DateTime& now,
                           const std::function<std::string()>& choose);

  // Nothing more of the challenge today: no new day has begun, and the day's automatic openings
  // are used up or the best result reached the top.
  static bool IsDone(const ChallengeState& stored, const engine::DateTime& now);

  // The reward tier of a run's milestones: 1 from 3, 2 from 6, 3 from 9.
  static int32_t Tier(int32_t milestones);
  struct Tiers {
    int32_t tier = 0;      // the run's tier
    size_t firstRow = 0;   // the challenge reward rows [firstRow, endRow) are paid now
    size_t endRow = 0;
    ChallengeState after;  // the paid tier raised to the run's
  };
  // A result pays each tier once a day: the rows from the tier already paid up to the run's, of
  // the `rows` configured.
  static Tiers Result(const ChallengeState& stored, int32_t milestones, size_t rows);

  // ---- The fourth automatic pop-up: push offer or challenge ----
  enum class AutoOffer { None, Challenge, Push };
  static constexpr int32_t kPushOffersPerDay = 5;
  // With `pushNumber` already renewed for the day: an even parity tries the challenge first, an
  // odd one the push offer; each falls back to the other, and nothing opens when both are used up.
  static AutoOffer PushOrChallenge(int32_t pushChallengeLevelNumber, int32_t pushNumber, bool challengeDone);
};

}  // namespace trilane
