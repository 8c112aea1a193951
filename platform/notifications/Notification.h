#pragma once
// One local notification: scheduled to fire at a local date and time (optionally again every
// `repeatSeconds`), then shown in the tray until it is removed.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/core/DateTime.h"

namespace notifications {

struct Notification {
  int id = 0;  // unique among the scheduled ones: scheduling an id again replaces it
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;  // icon names, resolved by the platform
  std::string largeIcon;
  engine::DateTime fireTime;  // local time of the first (next) firing
  std::optional<std::int64_t> repeatSeconds;  // none: fires once

  bool operator==(const Notification&) const = default;
};

// A notification that has fired and sits in the tray.
struct DisplayedNotification {
  Notification notification;
  engine::DateTime deliveredAt;

  bool operator==(const DisplayedNotification&) const = default;
};

}  // namespace notifications
