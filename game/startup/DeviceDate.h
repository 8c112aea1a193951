#pragma once
// Dates as the device writes them in its short date format, for the once-a-day bookkeeping of
// start-up. The desktop's "device locale" is fixed to month/day/year ("12/22/2026"), so a stored
// date reads back the same on every machine; a text that is not such a date reads as nothing.
#include <optional>
#include <string>

#include "platform/engine/core/DateTime.h"

namespace trilane {

class DeviceDate {
 public:
  static std::string ShortDate(const engine::DateTime& t);
  // Midnight of the written day; nothing when the text is not a short date.
  static std::optional<engine::DateTime> Parse(const std::string& text);
  // Whole calendar days from `date`'s midnight to `now` (negative when `date` lies ahead),
  // rounded toward zero as a time span's days are.
  static int DaysSince(const engine::DateTime& now, const engine::DateTime& date);
};

}  // namespace trilane
