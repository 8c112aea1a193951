#pragma once
// The crash reporting service of the desktop. Before it can be used the game asks it to check its
// dependencies; the answer comes one frame later on the main thread. It is Available when the
// analytics log can be written, and the default application instance (ReportingApp) exists from
// that answer on; a failed check leaves it absent.
//
// One service at a time: the constructor sets Instance(), the destructor clears it (and the
// default instance with it). Main thread only; the log must outlive the service.
#include <functional>
#include <memory>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/CallbackQueue.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/analytics/ReportingApp.h"

namespace analytics {

class CrashReporter {
 public:
  explicit CrashReporter(AnalyticsLog& log);
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  static CrashReporter* Instance() { return instance_; }

  // Answers `done` one frame later (at once with no engine running).
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Null until a check answered Available.
  ReportingApp* DefaultInstance() const { return app_.get(); }

 private:
  inline static CrashReporter* instance_ = nullptr;

  AnalyticsLog& log_;
  std::unique_ptr<ReportingApp> app_;
  CallbackQueue callbacks_;
};

}  // namespace analytics
