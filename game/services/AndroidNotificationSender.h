#pragma once
// The three daily reminders. They are scheduled whenever the player leaves the application and
// all cancelled when the player comes back (NotificationSender), so reminders exist only while
// the player is away. Works through notifications::NotificationService::Instance(); without one,
// scheduling is logged and skipped.
//
// Static, main thread only. Reset() returns the static state to its start for tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/NotificationInfo.h"

namespace notifications {
class NotificationService;
}

namespace trilane {

class AndroidNotificationSender {
 public:
  static constexpr const char* pushContentOne = "Let your fingers dance with the music\U0001F31F\U0001F31F";
  static constexpr const char* pushContentTwo = "\U0001F4A5Let's feel the joy of rhythm $ beat together!\U0001F4A5";
  static constexpr const char* pushContentThree = "\U0001F525Relax and have an audio-visual feast\U0001F525";
  static constexpr const char* kTitle = "Daily surprise";
  static constexpr const char* kChannelId = "channel_id";

  static bool _isInitialized;
  static std::vector<NotificationInfo> _notificationInfos;
  static int32_t _notificationId;  // the id of the next notification sent

  // Once per process: an empty list and the permanent object "NotificationBehaviour" (in the boot
  // scene, which is never unloaded) carrying a NotificationSender. Later calls do nothing.
  static void Init();
  static void RegisterNotification(const std::string& title, const std::string& text, int32_t day, int32_t hour,
                                   int32_t minute, int32_t second, std::optional<int64_t> repeat,
                                   const std::string& smallIconId, const std::string& largeIconId);
  // The three reminders, each today when its hour has not passed yet, else tomorrow; then sends.
  static void RegisterContent();
  // Resets the channel and sends every registered reminder in order (ids from 1). Does nothing
  // before Init or with no reminder registered.
  static void ReSendNotification();
  static void ResetNotificationChannel();
  static void SendNotification(const NotificationInfo& info);
  // The player is back: the reminder that opened the app leaves the tray, the list is emptied and
  // every scheduled reminder is cancelled.
  static void Show();
  // True when the engine clock's now is not later than today at `time`:00:00.
  static bool dateTime(int32_t time);

  static void Reset();

 private:
  // The service, or null (said once in the log until one runs again).
  static notifications::NotificationService* Service();
  static bool warnedNoService_;
};

}  // namespace trilane
