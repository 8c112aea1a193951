#pragma once
// The object that tells the analytics service about the application's life for its automatic
// events. It reaches the service through AnalyticsService::Instance() on each call, so it may
// outlive the service (it then does nothing).
#include "platform/engine/core/Behaviour.h"

namespace analytics {

class AutoTrackBehaviour : public engine::Behaviour {
 public:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace analytics
