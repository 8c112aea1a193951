// The shipped themes as data: every theme has two looks a player tells apart, every picture they
// name is drawn by the build, and a damaged table is read field by field with a log line each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/themes/ThemeTable.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPaths.h"

namespace trilane {
namespace {

// Gathers the picture names from the art manifest in the source tree. A manifest that is absent or
// malformed makes the parser throw, so the test fails there and does not go on with an empty set.
std::set<std::string> ListedPictures() {
  std::ifstream in(std::string(TRILANE_SOURCE_DIR) + "/content/art/pictures.json");
  std::set<std::string> names;
  const nlohmann::json manifest = nlohmann::json::parse(in);
  for (const auto& p : manifest["pictures"]) names.insert(p["name"].get<std::string>());
  return names;
}

TEST(ThemeTable, EveryShippedThemeHasTwoLooksThatDifferInEveryPartAndDrawnPictures) {
  test_support::LogCapture log;
  ThemeTable table;
  ASSERT_TRUE(table.Parse(ThemeTable::ShippedText(), "themes.json"));
  // The shipped text has to parse without a single warning, since Parse also returns true for a
  // table whose faults it has repaired.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Themes:"), 0);
  ASSERT_GE(table.Count(), 4);

  const std::set<std::string> pictures = ListedPictures();
  // A picture counts as drawn when the manifest lists it and its SVG file exists. Either alone
  // would let a forgotten entry or a forgotten file through.
  auto drawn = [&](const std::string& sprite) {
    return pictures.count(sprite) == 1 &&
           std::filesystem::exists(std::string(TRILANE_SOURCE_DIR) + "/content/art/" + sprite + ".svg");
  };
  // One set spans the looks of all themes, so insert reports a repeat between themes as well as
  // within one. Four themes need eight different first backgrounds.
  std::set<std::string> backgrounds;
  for (const ThemeEntry& theme : table.Themes()) {
    SCOPED_TRACE(theme.name);
    const ThemeLook& low = theme.Look(true);
    const ThemeLook& high = theme.Look(false);
    for (const ThemeLook* look : {&low, &high}) {
      // These are fatal checks because the code below reads element 0 of the first three lists.
      ASSERT_FALSE(look->track.empty());
      ASSERT_FALSE(look->background.empty());
      ASSERT_FALSE(look->judgmentLine.empty());
      ASSERT_FALSE(look->tapLevels.empty());
      ASSERT_FALSE(look->streaks.empty());
      for (const auto* list : {&look->track, &look->background, &look->judgmentLine})
        for (const Material& m : *list) EXPECT_TRUE(drawn(m.sprite)) << m.sprite;
      for (const std::string& sprite :
           {look->note.sprite, look->tap.sprite, look->click.sprite, look->streak.sprite, look->transition.sprite})
        EXPECT_TRUE(drawn(sprite)) << sprite;
      EXPECT_TRUE(backgrounds.insert(look->background[0].sprite).second) << "each look has a background of its own";
    }
    EXPECT_NE(low.track[0].color, high.track[0].color);
    EXPECT_NE(low.judgmentLine[0].color, high.judgmentLine[0].color);
    EXPECT_NE(low.judgmentLine[0].sprite, high.judgmentLine[0].sprite);
    EXPECT_NE(low.note.color, high.note.color);
    // A change of either picture or colour is enough here. The next check lets the looks share a
    // transition colour or a click colour, but not both.
    EXPECT_TRUE(low.tap.sprite != high.tap.sprite || low.tap.color != high.tap.color);
    EXPECT_FALSE(low.transition.color == high.transition.color && low.click.color == high.click.color);
  }
}

TEST(ThemeTable, ADamagedTableKeepsItsThemesAndNamesEachFault) {
  test_support::LogCapture log;
  ThemeTable table;
  ASSERT_TRUE(table.Parse(R"({"themes": [
      {"name": "Broken", "LowTide": {"track": [{"sprite": "a", "color": "blue"}], "background": 3,
                                     "tapLevels": [{"comboNumber": 5}, {"comboNumber": 2}],
                                     "streaks": [{"comboCount": 10}]}},
      {"name": "Fine", "LowTide": {}, "HighTide": {}}]})",
                          "test"));
  // The broken theme stays at index 0. Dropping it would move "Fine" from 1 to 0 and change what a
  // stored theme number refers to.
  ASSERT_EQ(table.Count(), 2) << "a theme is kept under its number";
  const ThemeLook& low = table.Themes()[0].Look(true);
  ASSERT_EQ(low.track.size(), 1u);
  // "blue" cannot be read as a colour, so the entry is kept and falls back to white.
  EXPECT_EQ(low.track[0].color, engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(low.background.empty());
  // The level at 5 is kept, and the one at 2 that follows is dropped because it would go
  // backwards.
  ASSERT_EQ(low.tapLevels.size(), 1u) << "levels must climb";
  EXPECT_TRUE(low.streaks.empty());
  for (const char* fault : {"Broken LowTide: \"color\" is not a colour", "Broken LowTide: \"background\" is not a list",
                            "must climb: 2 after 5", "needs \"comboCount\" and \"animatorName\"", "Broken HighTide: missing"})
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, fault), 1) << fault;

  // Valid JSON of the wrong shape is refused outright, and the two themes from the earlier parse
  // are cleared too.
  EXPECT_FALSE(table.Parse("[1, 2]", "test"));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(log.Has("no theme is worn"));
}

}  // namespace
}  // namespace trilane
