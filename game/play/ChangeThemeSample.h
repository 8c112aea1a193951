#pragma once
// One entry of the theme schedule: the transition that opens shortly before a theme-change mark
// (PreStart), the mark itself (Start), or the song's end mark (IsEnd). Samples of the song. A
// fired moment is cleared; the temporary copies keep the original window for the speed ramp.
#include <optional>

namespace trilane {

struct ChangeThemeSample {
  ChangeThemeSample(int start, int before, bool end)
      : PreStart(before), Start(start), IsEnd(end), temporaryPreStart(before), temporaryStart(start) {}

  std::optional<int> PreStart;
  std::optional<int> Start;
  bool IsEnd = false;
  int temporaryPreStart = 0;
  int temporaryStart = 0;
};

}  // namespace trilane
