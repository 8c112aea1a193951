/*
 * Converts between calendar fields and a plain count of days or seconds from 1970-01-01, and reads
 * and writes ISO text. Arithmetic goes through that count: AddSeconds turns the fields into
 * seconds, adds, and splits the sum again. The count carries no time zone, so every day has 86400
 * seconds.
 */
#include "platform/engine/core/DateTime.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
  // gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, through the same March-based year; mp 10 and 11 are January and
// February, which move back into the next calendar year.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// The whole text must be a number, so "1x" fails. A minus sign is accepted, which is why ParseIso
// also checks for negative times.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int64_t DateTime::DayNumber() const { return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)); }

int64_t DateTime::ToCivilSeconds() const { return DayNumber() * 86400 + hour * 3600 + minute * 60 + second; }

DateTime DateTime::FromCivilSeconds(int64_t seconds, int ms) {
  // Rounds down for times before 1970, so that rest stays within 0 to 86399: -1 second gives day
  // -1 and rest 86399, which is 1969-12-31 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int64_t rest = seconds - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.millisecond = ms;
  return t;
}

int DateTime::DayOfWeek() const {
  int64_t d = DayNumber();  // 1970-01-01 was a Thursday (4)
  // Sunday is 0. Adding 7 keeps the remainder positive for earlier days: day -1 gives (-1 + 7 + 4)
  // % 7 = 3, a Wednesday.
  return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

DateTime DateTime::AddSeconds(int64_t seconds) const { return FromCivilSeconds(ToCivilSeconds() + seconds, millisecond); }

// Takes a date alone, or one with hh:mm or hh:mm:ss after a 'T' or a space; a fraction or zone
// suffix is rejected.
std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  DateTime t;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!ParseInt(text.substr(0, 4), t.year) || !ParseInt(text.substr(5, 2), t.month) ||
      !ParseInt(text.substr(8, 2), t.day))
    return std::nullopt;
  if (text.size() > 10) {
    if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':') return std::nullopt;
    if (!ParseInt(text.substr(11, 2), t.hour) || !ParseInt(text.substr(14, 2), t.minute)) return std::nullopt;
    if (text.size() > 16) {
      if (text[16] != ':' || text.size() != 19 || !ParseInt(text.substr(17, 2), t.second)) return std::nullopt;
    }
  }
  if (!IsValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 ||
      t.minute < 0 || t.second < 0)
    return std::nullopt;
  return t;
}

// Milliseconds are left out, so they do not survive a round trip through ParseIso.
std::string DateTime::ToIso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

}  // namespace engine
