/*
 * Passes the application's pause, resume and quit to the current AnalyticsService, treating a quit
 * as going to the background; without a service nothing happens.
 */
#include "platform/analytics/AutoTrackBehaviour.h"

#include "platform/analytics/AnalyticsService.h"

namespace analytics {

void AutoTrackBehaviour::OnApplicationPause(bool paused) {
  AnalyticsService* service = AnalyticsService::Instance();
  if (service == nullptr) return;
  if (paused)
    service->OnAppBackground();
  else
    service->OnAppForeground();
}

void AutoTrackBehaviour::OnApplicationQuit() {
  if (AnalyticsService* service = AnalyticsService::Instance()) service->OnAppBackground();
}

}  // namespace analytics
