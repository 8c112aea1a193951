/*
 * Maps a dependency status to the text used in the crash reporter's log record; a value outside
 * the enum reads as "UnavailableOther".
 */
#include "platform/analytics/DependencyStatus.h"

namespace analytics {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace analytics
