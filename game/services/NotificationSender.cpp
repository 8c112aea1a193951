/*
 * Passes focus changes and quitting on to AndroidNotificationSender and works out the moment a
 * reminder is due.
 */
#include "game/services/NotificationSender.h"

#include "game/services/AndroidNotificationSender.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace trilane {

void NotificationSender::OnApplicationFocus(bool focused) {
  if (focused)
    AndroidNotificationSender::Show();
  else
    AndroidNotificationSender::RegisterContent();
}

void NotificationSender::OnApplicationQuit() { AndroidNotificationSender::RegisterContent(); }

engine::DateTime NotificationSender::GetNotificationTime(const NotificationInfo& info) {
  engine::Engine* e = engine::Engine::Instance();
  engine::DateTime at = e != nullptr ? e->clock().Now().Date() : engine::DateTime{};
  at.hour = info.hour;
  at.minute = info.minute;
  at.second = info.second;
  // Days are added last so that the date rolls over: 30 January with day 3 gives 2 February at the
  // same time of day.
  at = at.AddDays(info.day);
  engine::Log::Infof("Notification time: {0}", at.ToIso());
  return at;
}

}  // namespace trilane
