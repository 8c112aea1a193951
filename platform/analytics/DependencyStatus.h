#pragma once
// The answer of the crash reporting service's dependency check.
namespace analytics {

enum class DependencyStatus {
  Available,           // the service can run
  UnavailableMissing,  // something it needs is not there (the data folder cannot be written)
  UnavailableOther,
};

// "Available", "UnavailableMissing", "UnavailableOther".
const char* DependencyStatusName(DependencyStatus status);

}  // namespace analytics
