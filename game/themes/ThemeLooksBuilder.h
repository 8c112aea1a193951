#pragma once
// Fills a theme controller's lists from a theme table: for every theme and look, the templates
// of its five effect items, the materials of its track, background and judgment-line surfaces,
// and its notes' look. Every look's materials are made once and shared by whatever wears them, so
// an effect driving a material (the music pulse) reaches every surface of that look.
//
// The items' trees, under their root:
//   ThemeTapItem         Streak (the streak ring, "Hold"), Tap{level}/Slot{i}/Burst ("Tap")
//   ThemeClickItem       Flash ×3 ("Aniamtion"), placed at the lanes by the item
//   ThemeComboItem       Grades ("PERFECT", "Great": Perfect, PerfectCount, Great),
//                        Misses ("Miss": Miss), Streak ("Streak", "BigStreak": Label)
//   ThemeComboCountItem  Bloom (one state per streak entry)
//   ThemeTransitionItem  Start ("Start"), Continued ("HappyTime", looping), End ("End")
// Each visual part starts hidden; its animator's state shows it for as long as it plays.
#include "game/themes/GameThemeController.h"
#include "game/themes/ThemeTable.h"

namespace trilane {

class ThemeLooksBuilder {
 public:
  // Replaces every list of `controller` with the table's themes, in their order.
  static void Fill(GameThemeController& controller, const ThemeTable& table);

  // The world width of one lane, the unit the effects are sized in.
  static constexpr float kLaneWidth = 2.08f;
};

}  // namespace trilane
