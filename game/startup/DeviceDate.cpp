/*
 * Writes and strictly reads month/day/year text, and counts the days between two moments.
 */
#include "game/startup/DeviceDate.h"

#include <charconv>

#include "platform/engine/Format.h"

namespace trilane {

std::string DeviceDate::ShortDate(const engine::DateTime& t) { return engine::Format("{0}/{1}/{2}", t.month, t.day, t.year); }

std::optional<engine::DateTime> DeviceDate::Parse(const std::string& text) {
  int parts[3] = {0, 0, 0};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = i < 2 ? text.find('/', pos) : text.size();
    if (end == std::string::npos || end == pos) return std::nullopt;
    auto [p, ec] = std::from_chars(text.data() + pos, text.data() + end, parts[i]);
    // The number must fill its whole field, so "12/22/2026x" fails at the x.
    if (ec != std::errc() || p != text.data() + end) return std::nullopt;
    pos = end + 1;
  }
  if (!engine::DateTime::IsValidDate(parts[2], parts[0], parts[1])) return std::nullopt;
  return engine::DateTime{parts[2], parts[0], parts[1], 0, 0, 0, 0};
}

int DeviceDate::DaysSince(const engine::DateTime& now, const engine::DateTime& date) {
  // From midnight on the 1st to 18:00 on the 3rd is 237600 seconds, giving 2; a midnight 18 hours
  // ahead is -64800 seconds, giving 0.
  int64_t seconds = now.ToCivilSeconds() - date.Date().ToCivilSeconds();
  return static_cast<int>(seconds / 86400);  // C++ division truncates toward zero
}

}  // namespace trilane
