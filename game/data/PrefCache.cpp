/*
 * Answers from a map and falls back to the player preferences, so repeated reads of one id reach
 * the store once.
 */
#include "game/data/PrefCache.h"

#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane {

int32_t PrefCache::Get(std::string_view id) {
  std::string key = KeyFor(id);
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance();
  int32_t value = prefs ? prefs->GetInt(key, 0) : 0;
  // The key is moved only here, after GetInt has used it.
  values_.emplace(std::move(key), value);
  return value;
}

void PrefCache::Set(std::string_view id, int32_t value) {
  std::string key = KeyFor(id);
  values_[key] = value;
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) prefs->SetInt(key, value);
}

}  // namespace trilane
