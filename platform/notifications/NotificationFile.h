#pragma once
// notifications.json: the channels, the scheduled notifications and the tray, kept whole. A save
// writes a temporary file beside it, syncs it and renames it over the old one, so a process
// killed during a save leaves the previous schedule or the new one, never a mix.
#include <string>
#include <vector>

#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationChannel.h"

namespace notifications {

struct NotificationState {
  std::vector<NotificationChannel> channels;
  std::vector<Notification> scheduled;
  std::vector<DisplayedNotification> displayed;
};

class NotificationFile {
 public:
  enum class LoadResult { Loaded, Missing, Unreadable };

  explicit NotificationFile(std::string path) : path_(std::move(path)) {}

  // Unreadable: the file does not parse or is not a schedule (`error` says why; `state` is
  // empty). A single entry that lacks a field or holds a bad date is left out with a warning
  // and the others are kept.
  LoadResult Load(NotificationState& state, std::string& error) const;
  bool Save(const NotificationState& state) const;
  // Moves an unreadable file to "<path>.corrupt" (replacing an older one) so that it can be
  // looked at; true when moved.
  bool SetAside() const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace notifications
