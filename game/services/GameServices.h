#pragma once
// The desktop stand-ins for the phone SDKs, made by the app once for the whole run: the analytics
// log and the analytics, attribution and crash reporting services (analytics.jsonl), the local
// notification service (notifications.json), the vibration stand-in (each impulse in the log,
// and in haptics.jsonl on headless runs) and the simulated ad provider. The game's facades
// (AnalyticsUtility, AttributionUtility, CrashReportUtility, AndroidNotificationSender, ADUtility)
// reach each service through its Instance(), which its constructor sets.
//
// Make it after the engine (the notification service fires the reminders that came due on the
// engine's clock) and before the boot scene is built (ADUtility and AttributionUtility take their
// settings when they wake); destroy it before the engine. One at a time; Instance() is set by the
// constructor and cleared by the destructor.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/AdProvider.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AttributionService.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/haptics/DesktopHaptics.h"
#include "platform/notifications/NotificationService.h"

namespace trilane {

class GameServices {
 public:
  struct Options {
    std::string dataDir;     // the data folder (created by the app)
    std::string contentDir;  // the content root holding AdSettings.json
    std::string ads;         // "fill", "nofill" or "fail"; anything else is logged and read as fill
    std::string openedFromNotification;  // a reminder id, or empty; not a number: logged, ignored
    std::uint64_t analyticsMaxBytes = analytics::AnalyticsLog::kDefaultMaxBytes;
    bool recordHaptics = false;  // every impulse also goes to haptics.jsonl in the data folder
  };

  explicit GameServices(const Options& options);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  static GameServices* Instance() { return instance_; }

  analytics::AnalyticsLog& analyticsLog() { return *log_; }
  analytics::AnalyticsService& analytics() { return *analytics_; }
  analytics::AttributionService& attribution() { return *attribution_; }
  analytics::CrashReporter& crashReporter() { return *crashReporter_; }
  notifications::NotificationService& notifications() { return *notifications_; }
  haptics::DesktopHaptics& haptics() { return *haptics_; }
  ads::AdProvider& adProvider() { return *adProvider_; }
  // The "AttributionUtility" section of AdSettings.json (an empty object when there is none).
  const nlohmann::json& attributionSettings() const { return attributionSettings_; }

  // "--opened-from-notification" text: a whole number; none (with `error`) otherwise.
  static std::optional<int> ParseNotificationId(const std::string& text, std::string& error);

 private:
  inline static GameServices* instance_ = nullptr;

  std::unique_ptr<analytics::AnalyticsLog> log_;
  std::unique_ptr<analytics::AnalyticsService> analytics_;
  std::unique_ptr<analytics::AttributionService> attribution_;
  std::unique_ptr<analytics::CrashReporter> crashReporter_;
  std::unique_ptr<notifications::NotificationService> notifications_;
  std::unique_ptr<haptics::DesktopHaptics> haptics_;
  std::unique_ptr<ads::AdProvider> adProvider_;
  nlohmann::json attributionSettings_ = nlohmann::json::object();
};

}  // namespace trilane
