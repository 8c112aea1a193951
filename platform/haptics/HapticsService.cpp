/*
 * Maps impact kinds to and from their names and keeps track of the one installed service.
 */
#include "platform/haptics/HapticsService.h"

#include "platform/engine/Log.h"

namespace haptics {

namespace {
// Indexed by the value of ImpactKind, so the order must follow the enum.
constexpr std::string_view kNames[] = {"light", "medium", "heavy", "soft", "rigid"};
}

std::string_view ImpactKindName(ImpactKind kind) { return kNames[static_cast<int>(kind)]; }

std::optional<ImpactKind> ParseImpactKind(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
    if (kNames[i] == name) return static_cast<ImpactKind>(i);
  return std::nullopt;
}

HapticsService::HapticsService() {
  if (instance_) {
    engine::Log::Warning("Haptics: a service is already installed; the new one stays unused");
    return;
  }
  instance_ = this;
}

HapticsService::~HapticsService() {
  // A service that was not installed leaves the installed one in place.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace haptics
