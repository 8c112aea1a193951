/*
 * Gives each load status its fixed name, and "Unknown" for a value that is no enumerator.
 */
#include "platform/catalog/Operation.h"

namespace catalog {

std::string ToText(LoadStatus status) {
  switch (status) {
    case LoadStatus::None: return "None";
    case LoadStatus::Loading: return "Loading";
    case LoadStatus::Succeeded: return "Succeeded";
    case LoadStatus::Failed: return "Failed";
  }
  return "Unknown";
}

}  // namespace catalog
