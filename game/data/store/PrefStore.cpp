/*
 * Passes typed reads and writes on to the engine's preference store, looked up afresh on each
 * call, so no pointer to it is kept here. When the lookup gives null, a read returns the default
 * it was handed, a write does nothing and a commit reports false. These fallbacks share one
 * warning flag, so a missing store is logged once per PrefStore object.
 */
#include "game/data/store/PrefStore.h"

#include "platform/engine/Log.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace trilane {

bool PrefStore::Commit() {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->CommitFrame();
  WarnNoPrefs("(commit)");
  return false;
}

void PrefStore::WarnNoPrefs(std::string_view key) const {
  if (warnedNoPrefs_) return;
  // Stays set for the object's lifetime, and is mutable because the const reads reach it too. It
  // is a plain bool without a lock, which relies on the main-thread rule.
  warnedNoPrefs_ = true;
  engine::Log::Errorf("GameCacheData: no preference store (first key: {0}); defaults are read and nothing is kept", key);
}

int32_t PrefStore::ReadInt(std::string_view key, int32_t defaultValue) const {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->GetInt(key, defaultValue);
  WarnNoPrefs(key);
  return defaultValue;
}

void PrefStore::WriteInt(std::string_view key, int32_t value) {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->SetInt(key, value);
  WarnNoPrefs(key);
}

float PrefStore::ReadFloat(std::string_view key, float defaultValue) const {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->GetFloat(key, defaultValue);
  WarnNoPrefs(key);
  return defaultValue;
}

void PrefStore::WriteFloat(std::string_view key, float value) {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->SetFloat(key, value);
  WarnNoPrefs(key);
}

std::string PrefStore::ReadString(std::string_view key, std::string_view defaultValue) const {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->GetString(key, defaultValue);
  WarnNoPrefs(key);
  // Copies the default into an owned string, so the result does not depend on how long the
  // caller's view lives.
  return std::string(defaultValue);
}

void PrefStore::WriteString(std::string_view key, std::string_view value) {
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) return prefs->SetString(key, value);
  WarnNoPrefs(key);
}

}  // namespace trilane
