#pragma once
// The date forms of the save store. A date is "{0}_{1}_{2}" (year, month, day, no leading zeros:
// the 7th of March 2026 is "2026_3_7") and means local midnight of that day; the one date-time
// key holds "{0}_{1}_{2}_{3}_{4}_{5}" (year, month, day, hour, minute, second). "-1" means never
// set. Pure functions: the caller passes "now" from the engine clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/DateTime.h"

namespace trilane {

class SaveDate {
 public:
  static constexpr const char* kNeverSet = "-1";

  static std::string Format(const engine::DateTime& date);
  static std::string FormatDateTime(const engine::DateTime& time);

  // The stored date at midnight; nothing for "-1". Text that does not start with three '_'-separated
  // numbers naming a real date is also nothing, with a warning naming `key`, so a damaged value
  // reads as never set instead of stopping the game. Parts after the third are ignored (a
  // date-time read as a date gives its day).
  static std::optional<engine::DateTime> Parse(std::string_view text, std::string_view key);
  // The stored date-time; nothing for "-1" and, with a warning, for anything but six numbers
  // naming a real moment.
  static std::optional<engine::DateTime> ParseDateTime(std::string_view text, std::string_view key);

  // Whole days from `since` to `now`, rounded toward zero (negative when the clock was set back
  // by a day or more).
  static int64_t WholeDays(const engine::DateTime& since, const engine::DateTime& now);
  // Whole seconds from `since` to `now`, rounded toward zero.
  static int64_t WholeSeconds(const engine::DateTime& since, const engine::DateTime& now);
};

}  // namespace trilane
