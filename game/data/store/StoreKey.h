#pragma once
// The shapes of a stored key. A key's name, type and default are part of the player's saved data:
// they are declared once (StoreKeys.h) and every accessor reads and writes through the
// declaration, so a name typed twice cannot drift apart.
//
//   StoreKey<T>            one key with a fixed default;
//   ConfiguredStoreKey<T>  one key whose default is a configuration value (the reader passes it);
//   StoreKeyFamily<T>      one key per song, role or theme: the prefix followed by the id, with a
//                          fixed default.
#include <cstdint>
#include <string>
#include <string_view>

namespace trilane {

template <typename T>
struct StoreKey {
  std::string_view name;
  T defaultValue;
};

template <typename T>
struct ConfiguredStoreKey {
  std::string_view name;
};

template <typename T>
struct StoreKeyFamily {
  std::string_view prefix;
  T defaultValue;

  std::string For(std::string_view id) const { return std::string(prefix).append(id); }
  // Theme keys are numbered: the id is written in decimal ("NewThemeUnlock_3").
  std::string For(int32_t id) const { return For(std::string_view(std::to_string(id))); }
};

}  // namespace trilane
