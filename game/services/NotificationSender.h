#pragma once
// The component on the permanent "NotificationBehaviour" object: schedules the daily reminders
// when the application loses focus (or quits) and cancels them when it regains focus.
#include "game/services/NotificationInfo.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class NotificationSender : public engine::Behaviour {
 public:
  void OnApplicationFocus(bool focused) override;
  // A desktop game can be closed without losing focus first; closing is leaving too.
  void OnApplicationQuit() override;

  // Today (engine clock) at the reminder's time of day, plus its `day` days; written to the log.
  static engine::DateTime GetNotificationTime(const NotificationInfo& info);
};

}  // namespace trilane
