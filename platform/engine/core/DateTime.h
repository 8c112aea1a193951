#pragma once
// A local calendar date and time, without time zone: what the device shows the player. Day rules
// of the game compare these. Seconds since 1970-01-01 00:00 of the same local calendar
// ("civil seconds") give an exact, time-zone-free ordering and arithmetic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;

  int64_t ToCivilSeconds() const;
  static DateTime FromCivilSeconds(int64_t seconds, int millisecond);
  // Whole days since 1970-01-01 of the date part.
  int64_t DayNumber() const;
  // 0 = Sunday ... 6 = Saturday.
  int DayOfWeek() const;
  DateTime Date() const { return {year, month, day, 0, 0, 0, 0}; }
  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddDays(int days) const { return AddSeconds(int64_t(days) * 86400); }
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  // "YYYY-MM-DDTHH:MM:SS" (also with a space, or date only); nothing if malformed or not a real
  // date.
  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIso() const;

  auto operator<=>(const DateTime& o) const {
    return std::pair(ToCivilSeconds(), millisecond) <=> std::pair(o.ToCivilSeconds(), o.millisecond);
  }
  bool operator==(const DateTime& o) const {
    return ToCivilSeconds() == o.ToCivilSeconds() && millisecond == o.millisecond;
  }
};

}  // namespace engine
