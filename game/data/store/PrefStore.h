#pragma once
// Typed reads and writes of declared keys (StoreKeys.h) on the engine's preference store, reached
// through engine::PlayerPrefs::Instance() at each call. Without a preference store every read
// answers the key's default and every write is dropped; the first such call is logged once.
// Reads never write. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/store/StoreKey.h"

namespace trilane {

class PrefStore {
 public:
  int32_t Read(const StoreKey<int32_t>& key) const { return ReadInt(key.name, key.defaultValue); }
  float Read(const StoreKey<float>& key) const { return ReadFloat(key.name, key.defaultValue); }
  std::string Read(const StoreKey<std::string_view>& key) const { return ReadString(key.name, key.defaultValue); }
  int32_t Read(const ConfiguredStoreKey<int32_t>& key, int32_t defaultValue) const {
    return ReadInt(key.name, defaultValue);
  }
  std::string Read(const ConfiguredStoreKey<std::string_view>& key, std::string_view defaultValue) const {
    return ReadString(key.name, defaultValue);
  }
  template <typename Id>
  int32_t Read(const StoreKeyFamily<int32_t>& family, const Id& id) const {
    return ReadInt(family.For(id), family.defaultValue);
  }

  void Write(const StoreKey<int32_t>& key, int32_t value) { WriteInt(key.name, value); }
  void Write(const StoreKey<float>& key, float value) { WriteFloat(key.name, value); }
  void Write(const StoreKey<std::string_view>& key, std::string_view value) { WriteString(key.name, value); }
  void Write(const ConfiguredStoreKey<int32_t>& key, int32_t value) { WriteInt(key.name, value); }
  void Write(const ConfiguredStoreKey<std::string_view>& key, std::string_view value) { WriteString(key.name, value); }
  template <typename Id>
  void Write(const StoreKeyFamily<int32_t>& family, const Id& id, int32_t value) {
    WriteInt(family.For(id), value);
  }

  // Writes everything changed so far to the file in one transaction, at once instead of at the
  // frame's end: a payment and what it bought are on disk together before any screen shows them.
  // True when everything is in the file (false also without a preference store).
  bool Commit();

 private:
  int32_t ReadInt(std::string_view key, int32_t defaultValue) const;
  void WriteInt(std::string_view key, int32_t value);
  float ReadFloat(std::string_view key, float defaultValue) const;
  void WriteFloat(std::string_view key, float value);
  std::string ReadString(std::string_view key, std::string_view defaultValue) const;
  void WriteString(std::string_view key, std::string_view value);
  void WarnNoPrefs(std::string_view key) const;

  mutable bool warnedNoPrefs_ = false;
};

}  // namespace trilane
