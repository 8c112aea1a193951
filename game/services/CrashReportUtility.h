#pragma once
// Starts the crash reporting service when its object first runs: asks it to check its
// dependencies and, when they are available, keeps its default application instance, which the
// advert revenue report needs. A failed check leaves no instance for the rest of the process.
#include "platform/analytics/ReportingApp.h"
#include "platform/engine/core/Behaviour.h"

namespace trilane {

class CrashReportUtility : public engine::Behaviour {
 public:
  void Start() override;

  // The kept instance; null until the check succeeded, and once the service is gone.
  static analytics::ReportingApp* app();
  static void Reset() { app_ = nullptr; }

 private:
  static analytics::ReportingApp* app_;
};

}  // namespace trilane
