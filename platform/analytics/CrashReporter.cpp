/*
 * Answers the dependency check by asking the log whether it can be written, creates the
 * ReportingApp on the first success, and logs the outcome.
 */
#include "platform/analytics/CrashReporter.h"

#include "platform/engine/Log.h"

namespace analytics {

CrashReporter::CrashReporter(AnalyticsLog& log) : log_(log) {
  if (instance_ != nullptr) engine::Log::Error("A second crash reporter was created; the newest one is used");
  instance_ = this;
}

CrashReporter::~CrashReporter() {
  // A newer reporter may hold the slot by now; clearing it then would hide the live one.
  if (instance_ == this) instance_ = nullptr;
}

void CrashReporter::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  callbacks_.Post(1, [this, done = std::move(done)] {
    DependencyStatus status = log_.IsWritable() ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    // A repeated check keeps the existing app, so pointers from DefaultInstance() stay valid.
    if (status == DependencyStatus::Available && app_ == nullptr) app_ = std::make_unique<ReportingApp>(log_);
    nlohmann::ordered_json record;
    record["kind"] = "crash_reporting_check";
    record["status"] = DependencyStatusName(status);
    log_.Append(record);
    if (done) done(status);
  });
}

}  // namespace analytics
