/*
 * Turns stored date texts into day counts and new-day answers through SaveDate.
 */
#include "game/data/store/DayRule.h"

#include "game/data/SaveDate.h"

namespace trilane {

std::optional<int64_t> DayRule::DayIndex(std::string_view storedDate, const engine::DateTime& now, std::string_view key) {
  std::optional<engine::DateTime> date = SaveDate::Parse(storedDate, key);
  if (!date) return std::nullopt;
  return SaveDate::WholeDays(*date, now);
}

bool DayRule::IsNewDay(std::string_view storedDate, const engine::DateTime& now, std::string_view key) {
  std::optional<int64_t> days = DayIndex(storedDate, now, key);
  // An unreadable date counts as a new day; a difference of 0 or -1 day does not.
  return !days || *days >= 1;
}

std::string DayRule::Today(const engine::DateTime& now) { return SaveDate::Format(now); }

}  // namespace trilane
