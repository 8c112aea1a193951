/*
 * Decides which repeated messages are written and which are only counted. Admit counts messages by
 * kind and now and then calls Sweep to report held counts and forget quiet kinds; Flush reports
 * what is left and forgets everything. Time comes in only through the caller's clock value, so a
 * count can come out only when Admit or Flush is called.
 */
#include "platform/engine/LogRepeats.h"

#include <algorithm>
#include <cctype>

namespace engine {

LogRepeats::LogRepeats(Limits limits) : limits_(limits) {}

std::string LogRepeats::KindOf(std::string_view line) {
  std::string kind;
  kind.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(line[i]))) {
      // A run of digits becomes one mark, so "Row 7 of 120" and "Row 12 of 9" are both "Row # of
      // #".
      kind += '#';
      while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
    } else {
      kind += line[i];
    }
  }
  return kind;
}

std::string LogRepeats::CountLine(const std::string& kind, std::uint64_t held) {
  return kind + " \xE2\x80\xA6 repeated " + std::to_string(held) + (held == 1 ? " more time" : " more times");
}

void LogRepeats::Sweep(double now, std::vector<std::string>& due) {
  // Ordered by first arrival, so that several counts due at once come in a stable order.
  std::vector<std::pair<std::uint64_t, std::string>> lines;
  for (auto it = kinds_.begin(); it != kinds_.end();) {
    Kind& kind = it->second;
    if (now - kind.last >= limits_.quietSeconds) {
      if (kind.held > 0) lines.emplace_back(kind.order, CountLine(kind.shown, kind.held));
      it = kinds_.erase(it);
      continue;
    }
    // A kind that keeps repeating reports once a period; written stays at the burst, so its later
    // lines are still held.
    if (kind.held > 0 && now - kind.heldSince >= limits_.periodSeconds) {
      lines.emplace_back(kind.order, CountLine(kind.shown, kind.held));
      kind.held = 0;
    }
    ++it;
  }
  std::sort(lines.begin(), lines.end());
  for (auto& [order, line] : lines) due.push_back(std::move(line));
}

bool LogRepeats::Admit(const std::string& kind, double now, std::vector<std::string>& due) {
  return Admit(kind, kind, now, due);
}

bool LogRepeats::Admit(const std::string& kind, const std::string& shown, double now, std::vector<std::string>& due) {
  if (now - lastSweep_ >= std::min(limits_.quietSeconds, 1.0)) {
    Sweep(now, due);
    lastSweep_ = now;
  }
  auto it = kinds_.find(kind);
  if (it == kinds_.end()) {
    // When the table is full a new kind is written uncounted, which bounds memory.
    if (kinds_.size() >= limits_.maxKinds) return true;
    kinds_.emplace(kind, Kind{nextOrder_++, 1, 0, now, now, shown});
    return true;
  }
  Kind& k = it->second;
  k.last = now;
  if (k.written < limits_.burst) {
    ++k.written;
    return true;
  }
  // With a burst of 3, the fourth line starts the period and a fifth makes the count 2.
  if (k.held == 0) k.heldSince = now;
  ++k.held;
  return false;
}

void LogRepeats::Flush(std::vector<std::string>& due) {
  std::vector<std::pair<std::uint64_t, std::string>> lines;
  for (const auto& [name, kind] : kinds_) {
    if (kind.held > 0) lines.emplace_back(kind.order, CountLine(kind.shown, kind.held));
  }
  kinds_.clear();
  std::sort(lines.begin(), lines.end());
  for (auto& [order, line] : lines) due.push_back(std::move(line));
}

}  // namespace engine
