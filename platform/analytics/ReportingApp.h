#pragma once
// The crash reporting service's default application instance, which exists once the dependency
// check has succeeded (CrashReporter::DefaultInstance). It logs named events with typed parameters
// ("report_event" records) and records crashes: while it exists, an exception that escapes to
// std::terminate is written as a "crash" record (with its message) before the process ends.
//
// Owned by the CrashReporter; main thread only, except the crash record, which is written by the
// thread that terminates.
#include <exception>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/Properties.h"

namespace analytics {

class ReportingApp {
 public:
  explicit ReportingApp(AnalyticsLog& log);
  ~ReportingApp();
  ReportingApp(const ReportingApp&) = delete;
  ReportingApp& operator=(const ReportingApp&) = delete;

  // False (logged) for an empty name or a record that could not be written.
  bool LogEvent(std::string_view name, const Properties& parameters);
  // Writes the "crash" record and syncs the log; called by the terminate handler.
  void RecordCrash(std::string_view reason);

 private:
  static void OnTerminate();
  inline static ReportingApp* current_ = nullptr;

  AnalyticsLog& log_;
  std::terminate_handler previous_ = nullptr;
};

}  // namespace analytics
