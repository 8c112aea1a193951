#pragma once
// The record of one run of a song, kept by the level runner: the score, the Perfect combo, the
// tallies of judgments, the hit points, the revives and when each counted miss happened. It is the
// one account of the run; the HUD shows it and the results and the result line read it.
#include <string>
#include <vector>

#include "game/data/GameEnums.h"

namespace trilane {

struct RunRecord {
  int score = 0;
  int combo = 0;     // consecutive Perfect hits
  int maxCombo = 0;  // the longest combo since the tallies were started
  int perfect = 0;
  int great = 0;  // Great judgments and holds held to their end: the awards worth a Great
  int miss = 0;
  int hp = 0;
  int revives = 0;
  std::vector<std::string> missTimes;  // audio time of each counted miss, seconds to the hundredth
  // Each hit's music clock at the touch less its note's time, ms (positive: late), since the
  // tallies started.
  std::vector<double> hitOffsetsMs;

  // Counts a judgment: a Perfect builds the combo, a Great or a Miss breaks it. False, counting
  // nothing, for a grade that is no judgment.
  bool Judge(ComboType grade);
  // A hold held to its end: a second award worth a Great, with no judgment and no combo change.
  void CountHoldCompletion() { ++great; }
  // The judgment tallies start over (a new song or a restart); score, combo, hit points, revives
  // and miss times are the runner's to reset with the pass.
  void StartTallies();
};

}  // namespace trilane
