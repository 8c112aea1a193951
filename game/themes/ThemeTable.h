#pragma once
// The themes the game ships, as data (content/themes.json, built into the program so a damaged
// content folder cannot take a theme away): for each theme, in order of its number, a low-tide and
// a high-tide look. A look names the materials of the track, the background and the judgment
// line, the notes' picture and colours, the hit, flash, streak and transition effects' pictures and
// colours, the tap effect's combo levels and the streak milestone states. Format:
// docs/themes.md.
//
// A field that is missing or malformed is one "Themes: ..." log line and takes its plain default;
// a theme is never dropped, since the player's chosen theme is stored by its number.
#include <string>
#include <string_view>
#include <vector>

#include "game/themes/Material.h"
#include "game/themes/ThemeComboCountItem.h"

namespace trilane {

enum class ThemeTide { LowTide = 0, HighTide = 1 };

struct NoteStyle {
  std::string sprite;          // the short note's and the hold caps' picture
  engine::Color color;         // short notes
  engine::Color holdColor;     // the body of a hold
};

struct TapLevelStyle {
  int comboNumber = 0;  // the Perfect streak the level needs
  int animators = 1;    // how many bursts take turns
  float scale = 1;      // the burst's size at its widest, in lane widths (above 0, at most 1)
};

struct ThemeLook {
  std::vector<Material> track;         // one per track renderer
  std::vector<Material> background;    // one per background renderer
  std::vector<Material> judgmentLine;  // one per judgment-line renderer
  NoteStyle note;
  Material tap;                        // the burst of the tap effect
  std::vector<TapLevelStyle> tapLevels;
  Material click;                      // the Perfect flash
  Material streak;                     // the streak object and the milestone bloom
  engine::Color gradeColor;            // the grade and streak words
  std::vector<ComboCountData> streaks;
  Material transition;
};

struct ThemeEntry {
  std::string name;
  ThemeLook looks[2];  // by ThemeTide
  const ThemeLook& Look(bool isLowTide) const { return looks[isLowTide ? 0 : 1]; }
};

class ThemeTable {
 public:
  // Reads a table; every fault is logged with `source` in front. False (and an empty table) only
  // when the text is not a JSON object with a "themes" list.
  bool Parse(std::string_view text, const std::string& source);

  const std::vector<ThemeEntry>& Themes() const { return themes_; }
  int Count() const { return static_cast<int>(themes_.size()); }

  // The table built into the program, read once.
  static const ThemeTable& Shipped();
  static std::string_view ShippedText();

 private:
  std::vector<ThemeEntry> themes_;
};

}  // namespace trilane
