#pragma once
// What the game asks of a phone's vibration service: one short impulse of a kind and a strength.
// The kinds are the impact styles a phone's feedback generator offers; strength runs from 0 (the
// faintest the device can make) to 1 (its strongest for that kind).
//
// The game reaches the service through Instance(), which a service sets when it is made and
// clears when it goes; with none installed there is nothing to vibrate and the game goes on.
// Main thread only.
#include <optional>
#include <string_view>

namespace haptics {

enum class ImpactKind { Light, Medium, Heavy, Soft, Rigid };

// "light", "medium", "heavy", "soft", "rigid".
std::string_view ImpactKindName(ImpactKind kind);
std::optional<ImpactKind> ParseImpactKind(std::string_view name);

class HapticsService {
 public:
  virtual ~HapticsService();
  HapticsService(const HapticsService&) = delete;
  HapticsService& operator=(const HapticsService&) = delete;

  static HapticsService* Instance() { return instance_; }

  // Plays one impulse. A strength outside 0..1 is brought inside with a log line; one that is not
  // a number plays nothing (false, with a log line). False also when the device could not play it.
  virtual bool Impact(ImpactKind kind, float strength) = 0;

 protected:
  // Installs this service as Instance() (replacing none: a second one at a time is logged and
  // stays uninstalled).
  HapticsService();

 private:
  inline static HapticsService* instance_ = nullptr;
};

}  // namespace haptics
