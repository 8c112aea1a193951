/*
 * Repairs the theme tables in place, in an order that matters: the level themes first, because
 * their surviving ids decide which shop entries may stay, then the shop, then the default theme.
 * Each table is rebuilt in a second vector and moved back, so the kept entries stay in their
 * order.
 */
#include "game/data/ThemeTables.h"

#include <algorithm>
#include <set>

#include "platform/engine/Log.h"

namespace trilane {

bool ThemeTables::Mend(std::vector<SceneThemeData>& scenes, std::vector<NewThemeData>& shop, int32_t& defaultTheme) {
  bool clean = true;
  std::set<int32_t> sceneIds;
  std::vector<SceneThemeData> keptScenes;
  for (size_t i = 0; i < scenes.size(); ++i) {
    // insert reports false for an id already in the set, so the first entry with an id wins.
    if (!sceneIds.insert(scenes[i].id).second) {
      engine::Log::Warningf("GameCacheData: allSceneThemeDatas[{0}] repeats theme {1}; it is left out", i, scenes[i].id);
      clean = false;
      continue;
    }
    keptScenes.push_back(scenes[i]);
  }
  scenes = std::move(keptScenes);

  std::set<int32_t> sold;
  std::vector<NewThemeData> keptShop;
  for (size_t i = 0; i < shop.size(); ++i) {
    // Works on a copy, because the video count may be corrected before the entry is kept.
    NewThemeData theme = shop[i];
    if (sceneIds.count(theme.id) == 0) {
      engine::Log::Warningf("GameCacheData: newThemeDatas[{0}] sells theme {1}, which is not in allSceneThemeDatas; "
                            "it is left out of the shop", i, theme.id);
      clean = false;
      continue;
    }
    if (!sold.insert(theme.id).second) {
      engine::Log::Warningf("GameCacheData: newThemeDatas[{0}] sells theme {1} a second time; it is left out", i, theme.id);
      clean = false;
      continue;
    }
    // Only video themes are held to a minimum; for other unlock types the number is left as it is.
    if (theme.themeUnlockType == ThemeUnlockType::Advertising && theme.advertisingNumber < 1) {
      engine::Log::Warningf("GameCacheData: newThemeDatas[{0}] (theme {1}) needs {2} videos; it needs 1 instead", i,
                            theme.id, theme.advertisingNumber);
      theme.advertisingNumber = 1;
      clean = false;
    }
    keptShop.push_back(theme);
  }
  shop = std::move(keptShop);

  // With no level themes the shop is empty by now too, as no entry could match. This counts as a
  // fault even if nothing was removed, and returning here keeps front() below from being called on
  // an empty vector.
  if (scenes.empty()) {
    engine::Log::Warningf("GameCacheData: allSceneThemeDatas is empty; every level wears theme {0}", defaultTheme);
    return false;
  }
  if (sceneIds.count(defaultTheme) == 0) {
    engine::Log::Warningf("GameCacheData: defaultTheme {0} is not in allSceneThemeDatas; theme {1} is used instead",
                          defaultTheme, scenes.front().id);
    defaultTheme = scenes.front().id;
    clean = false;
  }
  return clean;
}

}  // namespace trilane
