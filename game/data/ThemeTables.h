#pragma once
// The two theme tables read together: the level themes (allSceneThemeDatas), the shop's entries
// (newThemeDatas) over them, and the theme a new player wears (defaultTheme). Each field is read
// on its own (JsonFields); this puts right what only the tables together can get wrong, one
// warning per fault, so the shop never sells a theme no level can wear.
#include <cstdint>
#include <vector>

#include "game/data/ConfigRecords.h"

namespace trilane {

class ThemeTables {
 public:
  // - a level theme whose id an earlier one has is left out;
  // - a shop entry whose theme is not a level theme, or whose theme an earlier entry sells, is
  //   left out;
  // - a video theme needing fewer than one video needs one;
  // - a defaultTheme that is not a level theme becomes the first level theme (kept when there
  //   are none: every level then wears it).
  // True when nothing had to change.
  static bool Mend(std::vector<SceneThemeData>& scenes, std::vector<NewThemeData>& shop, int32_t& defaultTheme);
};

}  // namespace trilane
