#pragma once
// A channel that notifications are posted on, as the phone's notification service keeps them:
// registered by id, re-registering an id replaces it.
#include <cstdint>
#include <string>
#include <vector>

namespace notifications {

// The phone service's own numbers (high is 4).
enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
// Public (1) shows the whole notification on the lock screen.
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<std::int64_t> vibrationPattern;  // milliseconds off, on, off, ...; empty: none
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;

  bool operator==(const NotificationChannel&) const = default;
};

}  // namespace notifications
