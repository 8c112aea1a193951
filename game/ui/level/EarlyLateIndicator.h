#pragma once
// The HUD's early/late word: a small "early" or "late" under a hit's grade when the hit was off
// the note's time by more than kThresholdMs, for kShowSeconds (the next hit replaces it, or takes
// it away when on time). Shown
// only while the player's option is on ("EarlyLateShown_", off by default), read at each hit.
//
// The threshold is half the Perfect band (±50 ms at the level table's median speed): a hit
// within ±25 ms is on the beat and says nothing; beyond it the player learns which way they lean
// while the hit still counts as Perfect, before it costs them a Great. Main thread only.
#include "game/play/LevelRun.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace trilane {

class EarlyLateIndicator : public engine::Behaviour {
 public:
  static constexpr double kThresholdMs = 25.0;
  static constexpr double kShowSeconds = 0.45;
  enum class Timing { OnTime, Early, Late };
  // What a hit `offsetMs` off its note shows (positive: late).
  static Timing Of(double offsetMs);

  // Follows the hits of `run` (none: no run); `word` is the text it shows them with.
  void Follow(ILevelRun* run, engine::Text* word);
  void Update() override;

  engine::Text* word() const { return word_; }

 private:
  void OnHit(const HitTiming& hit);

  engine::Text* word_ = nullptr;
  Subscription hit_;
  double left_ = 0;
};

}  // namespace trilane
