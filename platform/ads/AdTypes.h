#pragma once
// What the simulated ad SDKs report about adverts.
#include <string>

#include "platform/engine/core/DateTime.h"

namespace ads {

enum class AdFormat { Rewarded, Interstitial, Banner, AppOpen, Native };

// The SDK's answer to an initialisation.
struct InitResult {
  bool success = false;
  std::string message;  // why it failed; empty on success
};

struct AdError {
  // The network's codes: 204 no fill, -1 network failure, -2 unknown unit, -3 SDK not initialised,
  // -4 nothing loaded to show, -5 nowhere to show it (no active scene).
  int code = 0;
  std::string message;
};

struct AdInfo {
  std::string unitId;
  AdFormat format = AdFormat::Rewarded;
  std::string networkName;
  engine::DateTime loadedAt;  // engine clock
  std::string placement;      // the placement text given to the show; empty before a show
};

const char* AdFormatName(AdFormat format);

}  // namespace ads
