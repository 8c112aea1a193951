// The theme tables as a content folder gives them: what the shop and the levels get when the
// tables disagree with each other.
#include <string>
#include <vector>

#include "game/data/SceneValues.h"
#include "tests/game/data/DataTestRig.h"

namespace trilane::test {
namespace {

class ThemeTablesTest : public DataTest {};

// Ids stay in list order with repeats kept, so the comparison with a case's shop also catches a
// wrong order or a theme that is still there twice.
std::vector<int32_t> ShopIds(const GameCacheData& s) {
  std::vector<int32_t> ids;
  for (const NewThemeData& t : s.newThemeDatas) ids.push_back(t.id);
  return ids;
}

// Each case writes a whole settings file, loads it and builds a store from it, then checks the
// mended shop, the default theme and the logged line together.
TEST_F(ThemeTablesTest, TablesThatDisagreeAreMendedWithOneLineEach) {
  const std::string scenes = R"("allSceneThemeDatas": [{"id": 0}, {"id": 1}, {"id": 2}])";
  struct Case {
    const char* name;
    std::string section;
    std::vector<int32_t> shop;
    int32_t videosOfTheme2;  // -1: not in the shop
    int32_t defaultTheme;
    const char* logged;  // empty: nothing logged about the themes
  };
  // A case without a defaultTheme expects 0. Default 9 gives way to 0 because the level list has
  // entries but not 9, while default 3 is kept when that list is empty.
  const Case cases[] = {
      {"agreeing tables", scenes + R"(, "defaultTheme": 1, "newThemeDatas": [{"id": 0}, {"id": 2, "themeUnlockType": "Advertising", "advertisingNumber": 3}])",
       {0, 2}, 3, 1, ""},
      {"a shop theme no level wears", scenes + R"(, "newThemeDatas": [{"id": 0}, {"id": 7}, {"id": 1}])", {0, 1}, -1, 0,
       "newThemeDatas[1] sells theme 7, which is not in allSceneThemeDatas; it is left out of the shop"},
      {"a theme sold twice", scenes + R"(, "newThemeDatas": [{"id": 1, "goldNumber": 10}, {"id": 1, "goldNumber": 0}])",
       {1}, -1, 0, "newThemeDatas[1] sells theme 1 a second time; it is left out"},
      {"a video theme needing no video", scenes + R"(, "newThemeDatas": [{"id": 2, "themeUnlockType": "Advertising", "advertisingNumber": 0}])",
       {2}, 1, 0, "newThemeDatas[0] (theme 2) needs 0 videos; it needs 1 instead"},
      {"a level theme listed twice", R"("allSceneThemeDatas": [{"id": 4}, {"id": 4}, {"id": 5}], "defaultTheme": 5, "newThemeDatas": [{"id": 5}])",
       {5}, -1, 5, "allSceneThemeDatas[1] repeats theme 4; it is left out"},
      {"a default theme no level wears", scenes + R"(, "defaultTheme": 9, "newThemeDatas": [])", {}, -1, 0,
       "defaultTheme 9 is not in allSceneThemeDatas; theme 0 is used instead"},
      {"no level themes", R"("allSceneThemeDatas": [], "defaultTheme": 3, "newThemeDatas": [{"id": 3}])", {}, -1, 3,
       "allSceneThemeDatas is empty; every level wears theme 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // The section is spliced in as the members of one JSON object, which is why whatever follows
    // scenes has to start with a comma.
    Write(content / "SceneValues.json", "{\"GameCacheData\": {" + c.section + "}}");
    SceneValues values(content);
    GameCacheData* s = MakeStore();
    EXPECT_EQ(ShopIds(*s), c.shop);
    // Stays -1 when no shop entry has id 2, which tells a missing theme from one that needs 0
    // videos.
    int32_t videos = -1;
    for (const NewThemeData& t : s->newThemeDatas)
      if (t.id == 2) videos = t.advertisingNumber;
    EXPECT_EQ(videos, c.videosOfTheme2);
    EXPECT_EQ(s->defaultTheme, c.defaultTheme);
    // Every expected line contains "Theme", so finding that word nowhere shows that none of these
    // mendings was reported.
    if (*c.logged)
      EXPECT_TRUE(Logged(c.logged));
    else
      EXPECT_FALSE(Logged("Theme")) << "no theme line for agreeing tables";
    engine::GameObject::Destroy(s->gameObject());
    engineInstance->RunFrame(0.016);
  }
}

}  // namespace
}  // namespace trilane::test
