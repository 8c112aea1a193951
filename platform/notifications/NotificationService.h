#pragma once
// The local notification service of the desktop. It keeps channels, scheduled notifications and
// the tray in notifications.json in the data folder (NotificationFile), rewriting the file after
// every change, and lists every change in the engine's log.
//
// A desktop cannot show a notification while the game is closed, so firing happens at the next
// start: the constructor (and DeliverDue) moves every notification whose fire time has passed on
// the engine's clock into the tray, logged as delivered; a repeating one stays scheduled for its
// next firing after now. The player "taps" a reminder with --opened-from-notification ID, which
// the app passes in: the notification is looked up in the tray, then in the schedule, and becomes
// OpenedFrom() for the whole run.
//
// One service at a time: the constructor sets Instance(), the destructor clears it. Main thread
// only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationChannel.h"
#include "platform/notifications/NotificationFile.h"

namespace notifications {

class NotificationService {
 public:
  // An unreadable file is logged, set aside as notifications.json.corrupt, and the service starts
  // empty. An id that is neither in the tray nor scheduled is logged and opens nothing.
  NotificationService(const std::string& folder, std::optional<int> openedFromId);
  ~NotificationService();
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  static NotificationService* Instance() { return instance_; }

  void RegisterChannel(const NotificationChannel& channel);
  const NotificationChannel* FindChannel(std::string_view id) const;
  const std::vector<NotificationChannel>& Channels() const { return state_.channels; }

  // Schedules (or, for an id already scheduled, replaces) a notification. False, with a log line,
  // when its channel is not registered or a repeat interval is not positive.
  bool Schedule(const Notification& notification);
  // False when no scheduled notification has that id.
  bool Cancel(int id);
  void CancelAll();
  // Removes a notification from the tray; false when it is not there.
  bool RemoveDisplayed(int id);

  const std::vector<Notification>& Scheduled() const { return state_.scheduled; }
  const std::vector<DisplayedNotification>& Displayed() const { return state_.displayed; }
  // The notification that opened the application, as it was when the run started.
  const std::optional<Notification>& OpenedFrom() const { return openedFrom_; }

  // Moves the notifications due at `now` into the tray (a newer firing of an id replaces the
  // older one there). Returns how many fired.
  int DeliverDue(const engine::DateTime& now);

  const std::string& Path() const { return file_.Path(); }

 private:
  void Save();

  inline static NotificationService* instance_ = nullptr;

  NotificationFile file_;
  NotificationState state_;
  std::optional<Notification> openedFrom_;
};

}  // namespace notifications
