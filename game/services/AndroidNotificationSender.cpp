/*
 * Builds a fixed set of daily reminders and hands them to the platform's notification service.
 * RegisterContent refills the shared list and passes control to ReSendNotification, which sets up
 * the channel and then sends the entries one by one. Init has to succeed first, because sending is
 * refused until its flag is set. Show undoes the work by emptying the list and cancelling what was
 * scheduled. The list, the next id and the flags are static, so all callers share one state.
 */
#include "game/services/AndroidNotificationSender.h"

#include "game/services/NotificationSender.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/notifications/NotificationService.h"

namespace trilane {

bool AndroidNotificationSender::_isInitialized = false;
std::vector<NotificationInfo> AndroidNotificationSender::_notificationInfos;
int32_t AndroidNotificationSender::_notificationId = 1;
bool AndroidNotificationSender::warnedNoService_ = false;

namespace {

// In seconds, 86400, the unit of repeatSeconds, where this value ends up.
constexpr int64_t kOneDay = 24 * 60 * 60;

}  // namespace

notifications::NotificationService* AndroidNotificationSender::Service() {
  notifications::NotificationService* service = notifications::NotificationService::Instance();
  if (service == nullptr && !warnedNoService_)
    engine::Log::Warning("Notifications: no notification service runs; reminders are skipped");
  // Updated on each call, so finding a service clears the flag and a later loss is logged again.
  warnedNoService_ = service == nullptr;
  return service;
}

void AndroidNotificationSender::Reset() {
  _isInitialized = false;
  _notificationInfos.clear();
  _notificationId = 1;
  warnedNoService_ = false;
}

// The flag is set only at the very end. A call that fails for lack of an engine or boot scene
// leaves it false, so Init can simply be called again later.
void AndroidNotificationSender::Init() {
  if (_isInitialized) return;
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) {
    engine::Log::Error("AndroidNotificationSender.Init without a running engine");
    return;
  }
  engine::Scene* boot = nullptr;
  // Searches the loaded scenes for the one with build index 0, as its position in the list may
  // differ, and stops at the first match.
  for (int i = 0; i < e->scenes().sceneCount() && boot == nullptr; ++i)
    if (e->scenes().GetSceneAt(i)->buildIndex() == 0) boot = e->scenes().GetSceneAt(i);
  if (boot == nullptr) {
    engine::Log::Error("AndroidNotificationSender.Init before the boot scene is loaded");
    return;
  }
  _notificationInfos.clear();
  boot->CreateObject("NotificationBehaviour")->AddComponent<NotificationSender>();
  _isInitialized = true;
}

void AndroidNotificationSender::RegisterNotification(const std::string& title, const std::string& text, int32_t day,
                                                     int32_t hour, int32_t minute, int32_t second,
                                                     std::optional<int64_t> repeat, const std::string& smallIconId,
                                                     const std::string& largeIconId) {
  // The values are matched to the fields of NotificationInfo by position. Repeat goes last here
  // although it precedes the icons in the parameter list, so a change to the struct's field order
  // must be followed here.
  _notificationInfos.push_back({title, text, day, hour, minute, second, smallIconId, largeIconId, repeat});
}

void AndroidNotificationSender::RegisterContent() {
  // Two departures without a return in between (focus lost, then the window closed) would
  // otherwise register and send the reminders twice; the list always holds one set.
  _notificationInfos.clear();
  const struct {
    const char* text;
    int32_t hour;
    const char* largeIcon;
  } reminders[] = {{pushContentOne, 10, "icon_0"}, {pushContentTwo, 14, "icon_1"}, {pushContentThree, 19, "icon_2"}};
  for (const auto& r : reminders)
    RegisterNotification(kTitle, r.text, dateTime(r.hour) ? 0 : 1, r.hour, 0, 0, kOneDay, "icon_3", r.largeIcon);
  ReSendNotification();
}

void AndroidNotificationSender::ReSendNotification() {
  if (!_isInitialized || _notificationInfos.empty()) return;
  ResetNotificationChannel();
  for (const NotificationInfo& info : _notificationInfos) SendNotification(info);
}

void AndroidNotificationSender::ResetNotificationChannel() {
  // Reset before the service is looked up, so each batch starts again at 1 even when no service
  // runs.
  _notificationId = 1;
  notifications::NotificationService* service = Service();
  if (service == nullptr) return;
  notifications::NotificationChannel channel;
  // Must be the id SendNotification puts on each notification, which ties the reminders to this
  // channel's settings.
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = notifications::Importance::High;
  channel.canBypassDnd = false;
  channel.canShowBadge = true;
  channel.enableLights = true;
  channel.enableVibration = false;
  channel.vibrationPattern = {};
  channel.lockScreenVisibility = notifications::LockScreenVisibility::Public;
  service->RegisterChannel(channel);
}

void AndroidNotificationSender::SendNotification(const NotificationInfo& info) {
  notifications::Notification n;
  n.title = info.title;
  n.text = info.text;
  n.smallIcon = info.smallIcon;
  n.fireTime = NotificationSender::GetNotificationTime(info);
  n.largeIcon = info.largeIcon;
  n.repeatSeconds = info.repeat;
  // The id is used up before the service is checked, so it advances even if nothing is scheduled.
  // A full batch gets 1, 2 and 3.
  n.id = _notificationId++;
  n.channelId = kChannelId;
  if (notifications::NotificationService* service = Service()) service->Schedule(n);
}

void AndroidNotificationSender::Show() {
  notifications::NotificationService* service = Service();
  // OpenedFrom is empty when no notification opened the app, so it is tested before its id is
  // read.
  if (service != nullptr && service->OpenedFrom()) service->RemoveDisplayed(service->OpenedFrom()->id);
  // Emptied with or without a service, so ReSendNotification does nothing until reminders are
  // registered again.
  _notificationInfos.clear();
  if (service != nullptr) service->CancelAll();
}

// The hour itself still counts as today: for 10, a time of 10:00:00 gives true and 10:00:01 gives
// false. Without an engine the answer is true, which makes RegisterContent choose today.
bool AndroidNotificationSender::dateTime(int32_t time) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return true;
  const engine::DateTime now = e->clock().Now();
  engine::DateTime at = now.Date();
  at.hour = time;
  return now <= at;
}

}  // namespace trilane
