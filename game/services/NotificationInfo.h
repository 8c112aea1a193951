#pragma once
// One daily reminder as the game registers it: a time of day `day` days from today.
#include <cstdint>
#include <optional>
#include <string>

namespace trilane {

struct NotificationInfo {
  std::string title;
  std::string text;
  int32_t day = 0;  // days to add to today
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int64_t> repeat;  // repeat interval in seconds; none: once
};

}  // namespace trilane
