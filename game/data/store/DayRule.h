#pragma once
// The day rules of the save store as pure functions of a stored date and the local "now" (the
// engine clock's). A stored date is a SaveDate text ("2026_3_7", "-1" never set); a text that is
// not a date reads as never set (SaveDate logs it, naming `key`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/DateTime.h"

namespace trilane {

class DayRule {
 public:
  // Whole days from the stored date to now; nothing when never set (or not a date). Negative when
  // the clock was set back.
  static std::optional<int64_t> DayIndex(std::string_view storedDate, const engine::DateTime& now, std::string_view key);
  // True when the stored date is never set or lies at least one whole day back. A clock set back
  // begins no new day.
  static bool IsNewDay(std::string_view storedDate, const engine::DateTime& now, std::string_view key);
  static std::string Today(const engine::DateTime& now);
};

}  // namespace trilane
