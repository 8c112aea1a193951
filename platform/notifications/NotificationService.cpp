/*
 * Holds the notification state in memory and writes all of it to the file after a change.
 * Construction has a fixed order: load the state, fire what is due, then look up the notification
 * that opened the app. Scheduling needs a registered channel, so channels come first. Ids are kept
 * unique per list: Schedule replaces an entry in the schedule and DeliverDue one in the tray,
 * while the same id may stand in both, as a repeating notification does once it has fired.
 */
#include "platform/notifications/NotificationService.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace notifications {

namespace {

std::string Describe(const Notification& n) {
  std::string repeat = n.repeatSeconds ? engine::Format(", every {0} s", *n.repeatSeconds) : std::string(", once");
  return engine::Format("{0} \"{1}\" at {2}{3} on {4}", n.id, n.title, n.fireTime.ToIso(), repeat, n.channelId);
}

}  // namespace

NotificationService::NotificationService(const std::string& folder, std::optional<int> openedFromId)
    : file_((std::filesystem::path(folder) / "notifications.json").string()) {
  if (instance_ != nullptr) engine::Log::Error("A second notification service was created; the newest one is used");
  // The newer service takes over Instance(), and the older one no longer matches it in its
  // destructor.
  instance_ = this;

  std::string error;
  switch (file_.Load(state_, error)) {
    case NotificationFile::LoadResult::Loaded:
      engine::Log::Infof("Notifications: {0} scheduled, {1} in the tray", state_.scheduled.size(),
                         state_.displayed.size());
      for (const Notification& n : state_.scheduled) engine::Log::Info("Notifications: kept " + Describe(n));
      break;
    case NotificationFile::LoadResult::Missing:
      break;
    case NotificationFile::LoadResult::Unreadable: {
      // Moved away before any Save, which would otherwise replace the unreadable file with the
      // new, nearly empty schedule.
      bool moved = file_.SetAside();
      engine::Log::Error(engine::Format("Notifications: {0} is unreadable ({1}); {2}the schedule starts empty",
                                        file_.Path(), error, moved ? "it was set aside as .corrupt and " : ""));
      break;
    }
  }

  // Runs before the lookup below, so a reminder that came due while the app was closed is found in
  // the tray with its delivered time. With no engine there is no clock, and nothing fires here.
  if (engine::Engine* e = engine::Engine::Instance()) DeliverDue(e->clock().Now());

  if (openedFromId) {
    // The tray goes first because a repeating id can be in both lists, and the scheduled one
    // already carries its next fire time. A copy is kept, so cancelling or removing the
    // notification later does not change OpenedFrom().
    for (const DisplayedNotification& d : state_.displayed)
      if (d.notification.id == *openedFromId) openedFrom_ = d.notification;
    if (!openedFrom_)
      for (const Notification& n : state_.scheduled)
        if (n.id == *openedFromId) openedFrom_ = n;
    if (openedFrom_)
      engine::Log::Infof("Notifications: the app was opened from notification {0}", *openedFromId);
    else
      engine::Log::Warning(engine::Format(
          "Notifications: notification {0} is neither shown nor scheduled; the app starts as if opened normally",
          *openedFromId));
  }
}

NotificationService::~NotificationService() {
  if (instance_ == this) instance_ = nullptr;
}

void NotificationService::RegisterChannel(const NotificationChannel& channel) {
  auto it = std::find_if(state_.channels.begin(), state_.channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != state_.channels.end()) {
    // Registering an identical channel again costs neither a log line nor a file write.
    if (*it == channel) return;
    *it = channel;
  } else {
    state_.channels.push_back(channel);
  }
  engine::Log::Infof("Notifications: channel {0} \"{1}\" registered, importance {2}", channel.id, channel.name,
                     static_cast<int>(channel.importance));
  Save();
}

// The pointer leads into the channel vector; registering a new channel may move the elements and
// leave it dangling.
const NotificationChannel* NotificationService::FindChannel(std::string_view id) const {
  for (const NotificationChannel& c : state_.channels)
    if (c.id == id) return &c;
  return nullptr;
}

bool NotificationService::Schedule(const Notification& notification) {
  if (FindChannel(notification.channelId) == nullptr) {
    engine::Log::Error(engine::Format("Notifications: notification {0} names channel \"{1}\", which is not registered; "
                                      "it was not scheduled",
                                      notification.id, notification.channelId));
    return false;
  }
  // DeliverDue divides by the interval, so zero must not get into the schedule.
  if (notification.repeatSeconds && *notification.repeatSeconds <= 0) {
    engine::Log::Error(engine::Format("Notifications: notification {0} has a repeat interval of {1} s; it was not "
                                      "scheduled",
                                      notification.id, *notification.repeatSeconds));
    return false;
  }
  // A replaced notification keeps its place in the list; a tray entry with the same id is left
  // alone.
  auto it = std::find_if(state_.scheduled.begin(), state_.scheduled.end(),
                         [&](const Notification& n) { return n.id == notification.id; });
  if (it != state_.scheduled.end()) {
    *it = notification;
    engine::Log::Info("Notifications: rescheduled " + Describe(notification));
  } else {
    state_.scheduled.push_back(notification);
    engine::Log::Info("Notifications: scheduled " + Describe(notification));
  }
  Save();
  return true;
}

bool NotificationService::Cancel(int id) {
  if (std::erase_if(state_.scheduled, [id](const Notification& n) { return n.id == id; }) == 0) return false;
  engine::Log::Infof("Notifications: cancelled {0}", id);
  Save();
  return true;
}

void NotificationService::CancelAll() {
  engine::Log::Infof("Notifications: cancelled all ({0})", state_.scheduled.size());
  if (state_.scheduled.empty()) return;
  state_.scheduled.clear();
  Save();
}

bool NotificationService::RemoveDisplayed(int id) {
  if (std::erase_if(state_.displayed, [id](const DisplayedNotification& d) { return d.notification.id == id; }) == 0)
    return false;
  engine::Log::Infof("Notifications: removed {0} from the tray", id);
  Save();
  return true;
}

// Walks the schedule once. A notification fires at most once per call, however many of its repeats
// were missed, and a fire time equal to `now` counts as due.
int NotificationService::DeliverDue(const engine::DateTime& now) {
  int fired = 0;
  for (auto it = state_.scheduled.begin(); it != state_.scheduled.end();) {
    if (it->fireTime > now) {
      ++it;
      continue;
    }
    // Copied because the scheduled entry is moved on to its next time or erased below.
    Notification shown = *it;
    if (it->repeatSeconds) {
      // The latest firing not after now is the one in the tray; the next one stays scheduled.
      const std::int64_t step = *it->repeatSeconds;
      // Whole intervals since the stored time, rounded down. First firing 08:00, step 3600, now
      // 10:30: 9000 / 3600 gives 2, so the tray shows 10:00 and the next firing is 11:00. The
      // result is always later than `now`, so the entry is not due again in this call.
      const std::int64_t missed = (now.ToCivilSeconds() - it->fireTime.ToCivilSeconds()) / step;
      shown.fireTime = it->fireTime.AddSeconds(missed * step);
      it->fireTime = shown.fireTime.AddSeconds(step);
    }
    std::erase_if(state_.displayed, [&](const DisplayedNotification& d) { return d.notification.id == shown.id; });
    state_.displayed.push_back({shown, shown.fireTime});
    engine::Log::Infof("Notifications: delivered {0} \"{1}\" at {2}", shown.id, shown.title, shown.fireTime.ToIso());
    ++fired;
    if (it->repeatSeconds)
      ++it;
    else
      it = state_.scheduled.erase(it);
  }
  // One write covers the whole pass, and none is made when nothing fired.
  if (fired > 0) Save();
  return fired;
}

void NotificationService::Save() { file_.Save(state_); }

}  // namespace notifications
