/*
 * Turns an impulse into a log line and, while the record file is open, a JSON line as well. The
 * strength is settled first, the impulse is then counted and logged, and the file comes last, so a
 * failed write does not change the result.
 */
#include "platform/haptics/DesktopHaptics.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace haptics {

DesktopHaptics::DesktopHaptics(const std::string& recordPath)
    : file_(recordPath, kMaxFileBytes, [](const std::string& problem) {
        engine::Log::Warningf("Haptics record: {0}", problem);
      }) {
  if (recordPath.empty()) return;
  std::string error;
  if (!file_.Open(error)) {
    engine::Log::Warningf("Haptics record {0} cannot be opened: {1}; impulses go to the log only",
                          recordPath, error);
    // The failed open has had its warning; a failed append later adds no second one.
    failureLogged_ = true;
  }
}

DesktopHaptics::~DesktopHaptics() = default;

bool DesktopHaptics::Impact(ImpactKind kind, float strength) {
  // NaN compares false with both bounds below, so the range check alone would let it through.
  if (std::isnan(strength)) {
    engine::Log::Warningf("Haptics impact {0} refused: the strength is not a number",
                          ImpactKindName(kind));
    return false;
  }
  if (strength < 0 || strength > 1) {
    const float kept = strength < 0 ? 0.0f : 1.0f;
    engine::Log::Warningf("Haptics impact {0}: strength {1} is outside 0..1, played at {2}",
                          ImpactKindName(kind), strength, kept);
    strength = kept;
  }
  ++impulses_;
  engine::Log::Infof("Haptics impact {0} {1}", ImpactKindName(kind), strength);
  if (!file_.IsOpen()) return true;

  nlohmann::ordered_json record;
  if (engine::Engine* running = engine::Engine::Instance()) record["frame"] = running->time().frameCount;
  record["kind"] = ImpactKindName(kind);
  // Three decimals in double keep the line short: 0.7f is written as 0.7, not 0.699999988.
  record["strength"] = std::round(static_cast<double>(strength) * 1000) / 1000;
  std::string error;
  if (!file_.Append(record.dump() + "\n", error) && !failureLogged_) {
    engine::Log::Warningf("Haptics record {0} cannot be written: {1}", file_.Path(), error);
    failureLogged_ = true;
  }
  return true;
}

}  // namespace haptics
