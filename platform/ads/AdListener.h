#pragma once
// The callbacks of one ad format, registered with the provider. Every callback runs on the main
// thread during a frame's PreUpdate phase, never inside the call that caused it. Empty functions
// are skipped.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace ads {

struct AdListener {
  std::function<void(const AdInfo&)> onLoaded;
  std::function<void(const std::string& unitId, const AdError&)> onLoadFailed;
};

}  // namespace ads
