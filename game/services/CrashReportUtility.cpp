/*
 * Keeps the reporting instance behind a check, so a caller gets the running reporter's default
 * instance or null. Start launches the asynchronous dependency check, whose callback fills the
 * static pointer that app() verifies on each call.
 */
#include "game/services/CrashReportUtility.h"

#include "platform/analytics/CrashReporter.h"
#include "platform/engine/Log.h"

namespace trilane {

analytics::ReportingApp* CrashReportUtility::app_ = nullptr;

analytics::ReportingApp* CrashReportUtility::app() {
  analytics::CrashReporter* reporter = analytics::CrashReporter::Instance();
  // The kept pointer is only compared here, because it may dangle once its reporter has been
  // destroyed or replaced.
  if (reporter == nullptr || app_ == nullptr || reporter->DefaultInstance() != app_) return nullptr;
  return app_;
}

void CrashReportUtility::Start() {
  analytics::CrashReporter* reporter = analytics::CrashReporter::Instance();
  if (reporter == nullptr) {
    engine::Log::Error("CrashReportUtility: no crash reporting service runs");
    return;
  }
  reporter->CheckAndFixDependenciesAsync([](analytics::DependencyStatus status) {
    // Fetched again, since the reporter may be gone when the answer arrives.
    analytics::CrashReporter* r = analytics::CrashReporter::Instance();
    if (status == analytics::DependencyStatus::Available && r != nullptr) {
      app_ = r->DefaultInstance();
    } else {
      engine::Log::Error(engine::Format("Could not resolve all crash reporting dependencies: {0}",
                                        analytics::DependencyStatusName(status)));
    }
  });
}

}  // namespace trilane
