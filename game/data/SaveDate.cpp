/*
 * Converts between the save store's date texts and DateTime, and measures the time between two
 * moments. Both parsers split the text with SplitNumbers and check the count before they index the
 * parts, then check the ranges. The two difference functions share one millisecond count and
 * differ only in the divisor.
 */
#include "game/data/SaveDate.h"

#include <charconv>
#include <vector>

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

// The '_'-separated parts of text as integers; false when one is not a plain decimal number.
bool SplitNumbers(std::string_view text, std::vector<int>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t end = text.find('_', start);
    std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int n = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // from_chars stops at the first character it cannot use, so the end pointer is compared to
    // refuse "7x". A trailing '_' leaves an empty part and is refused too, and a number too large
    // for int sets ec.
    if (part.empty() || ec != std::errc() || p != part.data() + part.size()) return false;
    out.push_back(n);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

int64_t MillisecondsBetween(const engine::DateTime& since, const engine::DateTime& now) {
  // The millisecond part may be negative: from 10:00:00.900 to 10:00:01.100 is 1000 - 800 = 200
  // ms, which WholeSeconds counts as 0.
  return (now.ToCivilSeconds() - since.ToCivilSeconds()) * 1000 + (now.millisecond - since.millisecond);
}

}  // namespace

std::string SaveDate::Format(const engine::DateTime& date) {
  return engine::Format("{0}_{1}_{2}", date.year, date.month, date.day);
}

std::string SaveDate::FormatDateTime(const engine::DateTime& time) {
  return engine::Format("{0}_{1}_{2}_{3}_{4}_{5}", time.year, time.month, time.day, time.hour, time.minute,
                        time.second);
}

std::optional<engine::DateTime> SaveDate::Parse(std::string_view text, std::string_view key) {
  if (text == kNeverSet) return std::nullopt;
  std::vector<int> parts;
  bool ok = SplitNumbers(text, parts) && parts.size() >= 3 && engine::DateTime::IsValidDate(parts[0], parts[1], parts[2]);
  if (!ok) {
    engine::Log::Warningf("GameCacheData: the date \"{0}\" stored under {1} is not a date; read as never set", text, key);
    return std::nullopt;
  }
  return engine::DateTime{parts[0], parts[1], parts[2], 0, 0, 0, 0};
}

std::optional<engine::DateTime> SaveDate::ParseDateTime(std::string_view text, std::string_view key) {
  if (text == kNeverSet) return std::nullopt;
  std::vector<int> p;
  // Exactly six parts are required, so a plain date is refused here.
  bool ok = SplitNumbers(text, p) && p.size() == 6 && engine::DateTime::IsValidDate(p[0], p[1], p[2]) && p[3] >= 0 &&
            p[3] < 24 && p[4] >= 0 && p[4] < 60 && p[5] >= 0 && p[5] < 60;
  if (!ok) {
    engine::Log::Warningf("GameCacheData: the time \"{0}\" stored under {1} is not a date and time; read as never set",
                          text, key);
    return std::nullopt;
  }
  return engine::DateTime{p[0], p[1], p[2], p[3], p[4], p[5], 0};
}

int64_t SaveDate::WholeDays(const engine::DateTime& since, const engine::DateTime& now) {
  // From midnight of 7 March, 23:59 that day gives 0 and the next midnight gives 1. A clock set
  // back 12 hours gives 0, and 36 hours gives -1.
  return MillisecondsBetween(since, now) / (int64_t(86400) * 1000);
}

int64_t SaveDate::WholeSeconds(const engine::DateTime& since, const engine::DateTime& now) {
  return MillisecondsBetween(since, now) / 1000;
}

}  // namespace trilane
