#pragma once
// Prints the RESULT line of every pass that ends with its results, on stdout, when the program
// runs headless (the end-to-end tests read it). It follows every level run that opens while it
// lives, and the one open when it is made.
#include <string>

#include "game/play/LevelRun.h"
#include "game/play/Signal.h"

namespace trilane {

class ResultPrinter {
 public:
  // What the RESULT line says of one run.
  struct LineData {
    std::string song;
    int score = 0;
    int perfect = 0;
    int great = 0;
    int miss = 0;
    int maxCombo = 0;
    float progress = 0;
    bool success = false;
    int revives = 0;
  };
  // "RESULT song=<musicPath> score=<n> perfect=<n> great=<n> miss=<n> maxCombo=<n>
  // progress=<0..1, three decimals> success=<true|false> revives=<n>", without a line end.
  static std::string Line(const LineData& data);
  static LineData Of(const RunResult& result);

  // Prints only when `enabled` (a headless run).
  explicit ResultPrinter(bool enabled);

 private:
  void Follow(ILevelRun& run);
  void Print(const RunResult& result) const;

  bool enabled_ = false;
  Subscription opened_;
  Subscription finished_;
};

}  // namespace trilane
