/*
 * Writes named events and crash records to the analytics log. While an instance exists, its static
 * terminate handler finds it through current_, records the reason and then passes control to the
 * handler that was installed before. The destructor puts that earlier handler back.
 */
#include "platform/analytics/ReportingApp.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace analytics {

ReportingApp::ReportingApp(AnalyticsLog& log) : log_(log) {
  // Set before the handler is installed, so that the handler finds the instance from its first
  // moment.
  current_ = this;
  previous_ = std::set_terminate(&ReportingApp::OnTerminate);
}

ReportingApp::~ReportingApp() {
  if (current_ == this) {
    std::set_terminate(previous_);
    current_ = nullptr;
  }
}

bool ReportingApp::LogEvent(std::string_view name, const Properties& parameters) {
  if (name.empty()) {
    engine::Log::Error("Crash reporting: an event without a name was not logged");
    return false;
  }
  nlohmann::ordered_json record;
  record["kind"] = "report_event";
  record["event"] = name;
  record["properties"] = parameters.ValuesJson();
  record["types"] = parameters.TypesJson();
  return log_.Append(record);
}

void ReportingApp::RecordCrash(std::string_view reason) {
  nlohmann::ordered_json record;
  record["kind"] = "crash";
  record["reason"] = reason;
  log_.Append(record);
  // The process is about to end, so the record is synced now and not left for later.
  log_.Sync();
}

void ReportingApp::OnTerminate() {
  ReportingApp* app = current_;
  std::terminate_handler previous = app != nullptr ? app->previous_ : nullptr;
  if (app != nullptr) {
    std::string reason = "terminate called without an active exception";
    // Null when terminate was called directly, with no exception in flight; the default reason
    // then stands.
    if (std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        reason = std::string("uncaught exception: ") + ex.what();
      } catch (...) {
        reason = "uncaught exception of an unknown type";
      }
    }
    app->RecordCrash(reason);
  }
  if (previous != nullptr) previous();
  // A terminate handler must not return, so this ends the process if the previous one does or
  // there was none.
  std::abort();
}

}  // namespace analytics
