#pragma once
// The in-memory copy of one per-song (or per-role) int key family, keyed by the full key string
// (prefix + id). A read looks in the map first and, on a miss, reads the preference store
// (default 0) and keeps the value; a write updates the map, then the store. The map is never
// cleared: the save store is its only writer, so it cannot go stale within a process.
//
// The preference store is reached through engine::PlayerPrefs::Instance() at each call; without
// one the cache still answers from memory and the save store logs that nothing is kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trilane {

class PrefCache {
 public:
  explicit PrefCache(std::string prefix) : prefix_(std::move(prefix)) {}

  const std::string& prefix() const { return prefix_; }
  std::string KeyFor(std::string_view id) const { return prefix_ + std::string(id); }

  int32_t Get(std::string_view id);
  void Set(std::string_view id, int32_t value);
  // Whether the full key is in memory (tests of the cache itself).
  bool Holds(std::string_view id) const { return values_.count(KeyFor(id)) != 0; }

 private:
  std::string prefix_;
  std::unordered_map<std::string, int32_t> values_;
};

}  // namespace trilane
